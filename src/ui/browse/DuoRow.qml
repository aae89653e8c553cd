import QtQuick
import Tallowen.Browse

// The duo layout: the songs at `start` and `start + 1` as two big cards sharing a 250 px row.
Item {
    id: root

    property FeedList items: null
    property int start: 0
    readonly property int count: items ? Math.max(0, Math.min(2, items.count - start)) : 0
    readonly property real cardWidth: Math.max(0, (width - 16) / 2)

    objectName: "duoRow"
    height: count > 0 ? 250 : 0

    DuoCard {
        width: root.cardWidth
        height: root.height
        items: root.items
        index: root.start
    }
    DuoCard {
        x: root.cardWidth + 16
        width: root.cardWidth
        height: root.height
        items: root.items
        index: root.start + 1
    }
}
