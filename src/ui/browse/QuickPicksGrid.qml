import QtQuick
import Tallowen.Browse

// The quick picks: the songs from `start` to `end` as rows, three to a line.
Item {
    id: root

    property FeedList items: null
    property int start: 0
    property int end: 0
    readonly property int count: items ? Math.max(0, Math.min(end, items.count) - start) : 0

    objectName: "quickPicksGrid"
    height: FeedRules.gridHeight(count, 3, 68, 12)

    Repeater {
        model: root.count

        Item {
            id: cell
            required property int index
            readonly property rect box: FeedRules.gridCell(index, root.width, 3, 68, 16, 12)
            x: box.x
            y: box.y
            width: box.width
            height: box.height

            QuickPickRow {
                anchors.fill: parent
                items: root.items
                index: root.start + cell.index
            }
        }
    }
}
