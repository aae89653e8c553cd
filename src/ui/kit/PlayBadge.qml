import QtQuick
import QtQuick.Shapes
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

    // A rounded play arrow: a triangle filled and stroked with round joins.
    Shape {
        id: arrow
        readonly property real side: 0.58 * root.size
        anchors.centerIn: parent
        width: side
        height: side
        layer.enabled: true
        layer.samples: 4

        ShapePath {
            fillColor: "white"
            strokeColor: "white"
            strokeWidth: arrow.side * 0.1
            joinStyle: ShapePath.RoundJoin
            startX: arrow.side * 8.5 / 24
            startY: arrow.side * 6 / 24
            PathLine { x: arrow.side * 18.5 / 24; y: arrow.side * 12 / 24 }
            PathLine { x: arrow.side * 8.5 / 24; y: arrow.side * 18 / 24 }
            PathLine { x: arrow.side * 8.5 / 24; y: arrow.side * 6 / 24 }
        }
    }
}
