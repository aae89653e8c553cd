import QtQuick
import Tallowen.Browse

// Five songs from `start` in three columns, 400 px high: the big tile, two tiles above each other,
// two side tiles above each other; with `flip` the columns stand in reverse order.
Item {
    id: root

    property FeedList items: null
    property int start: 0
    property bool flip: false
    readonly property int count: items ? Math.max(0, Math.min(5, items.count - start)) : 0
    readonly property var columns: FeedRules.mosaicColumns(width)
    readonly property real halfHeight: (height - 16) / 2

    objectName: "mosaicLayout"
    height: count > 0 ? 400 : 0

    Item {
        x: root.flip ? root.columns[2] + root.columns[1] + 32 : 0
        width: root.columns[0]
        height: root.height

        MosaicTile {
            anchors.fill: parent
            items: root.items
            index: root.start
            titleSize: 26
        }
    }

    Item {
        x: root.flip ? root.columns[2] + 16 : root.columns[0] + 16
        width: root.columns[1]
        height: root.height

        MosaicTile {
            width: parent.width
            height: root.halfHeight
            items: root.items
            index: root.start + 1
            titleSize: 17
        }
        MosaicTile {
            y: root.halfHeight + 16
            width: parent.width
            height: root.halfHeight
            items: root.items
            index: root.start + 2
            titleSize: 17
        }
    }

    Item {
        x: root.flip ? 0 : root.columns[0] + root.columns[1] + 32
        width: root.columns[2]
        height: root.height

        MosaicSideTile {
            width: parent.width
            height: root.halfHeight
            items: root.items
            index: root.start + 3
        }
        MosaicSideTile {
            y: root.halfHeight + 16
            width: parent.width
            height: root.halfHeight
            items: root.items
            index: root.start + 4
        }
    }
}
