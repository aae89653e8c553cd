import QtQuick
import Tallowen.Browse

// The songs from `start` to `end` as tall mosaic tiles side by side, stepping up and down along
// the row: the first, third, ... stand high, the others low.
Item {
    id: root

    property FeedList items: null
    property int start: 0
    property int end: 0
    readonly property int count: items ? Math.max(0, Math.min(end, items.count) - start) : 0
    readonly property real columnWidth: FeedRules.cascadeColumnWidth(width, count)

    objectName: "cascadeRow"
    height: count > 0 ? FeedRules.cascadeHeight : 0

    Repeater {
        model: root.count

        Item {
            id: column
            required property int index
            x: index * (root.columnWidth + 14)
            y: FeedRules.cascadeTileTop(index)
            width: root.columnWidth
            height: FeedRules.cascadeHeight - FeedRules.cascadeStep

            MosaicTile {
                anchors.fill: parent
                items: root.items
                index: root.start + column.index
                titleSize: 16
            }
        }
    }
}
