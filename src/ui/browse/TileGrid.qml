import QtQuick
import Tallowen.Browse

// The tiles layout: the songs from `start` to `end` as colour tiles, four to a line.
Item {
    id: root

    property FeedList items: null
    property int start: 0
    property int end: 0
    readonly property int count: items ? Math.max(0, Math.min(end, items.count) - start) : 0

    objectName: "tileGrid"
    height: FeedRules.gridHeight(count, 4, 176, 16)

    Repeater {
        model: root.count

        Item {
            id: cell
            required property int index
            readonly property rect box: FeedRules.gridCell(index, root.width, 4, 176, 16, 16)
            x: box.x
            y: box.y
            width: box.width
            height: box.height

            GridTile {
                anchors.fill: parent
                items: root.items
                index: root.start + cell.index
            }
        }
    }
}
