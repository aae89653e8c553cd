import QtQuick
import Qt5Compat.GraphicalEffects
import Tallowen.Kit

// A round play badge in `colour` with a soft shadow of the same colour.
Item {
    id: root

    property real size: 40
    property color colour: "#E2AB56"

    implicitWidth: size
    implicitHeight: size

    Rectangle {
        id: disc
        anchors.fill: parent
        radius: width / 2
        color: root.colour
        antialiasing: true
        layer.enabled: true
        layer.effect: DropShadow {
            verticalOffset: 3
            radius: 10
            samples: 21
            color: Qt.rgba(root.colour.r, root.colour.g, root.colour.b, 0.35)
            transparentBorder: true
        }
    }

    PlayArrowPainter {
        anchors.centerIn: parent
        width: 0.58 * root.size
        height: width
    }
}
