import QtQuick
import Tallowen.Browse

// The shape of a feed while its first songs load: a spotlight-sized block, then a row of three.
Column {
    id: root

    objectName: "feedSkeleton"
    spacing: 30

    Accessible.role: Accessible.StaticText
    Accessible.name: "Loading songs"

    Rectangle {
        width: root.width
        height: 310
        radius: 24
        color: Qt.rgba(1, 1, 1, 0.42)
    }
    Row {
        spacing: 16
        Repeater {
            model: FeedRules.mosaicColumns(root.width)
            delegate: Rectangle {
                required property var modelData
                width: modelData
                height: 400
                radius: 24
                color: Qt.rgba(1, 1, 1, 0.42)
            }
        }
    }
}
