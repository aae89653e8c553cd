import QtQuick
import Qt5Compat.GraphicalEffects
import Tallowen.Browse

// Clips its content to its box with rounded corners.
Item {
    id: root

    property real radius: 0
    default property alias content: holder.data

    layer.enabled: radius > 0
    layer.effect: OpacityMask {
        maskSource: Rectangle {
            width: root.width
            height: root.height
            radius: root.radius
            antialiasing: true
        }
    }

    Item {
        id: holder
        anchors.fill: parent
    }
}
