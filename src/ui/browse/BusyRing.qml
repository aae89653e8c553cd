import QtQuick
import QtQuick.Shapes
import Tallowen.Core
import Tallowen.Kit

// A small amber progress ring that turns while it shows.
Item {
    id: root

    property real size: 18
    property real stroke: 2
    property color colour: "#E2AB56"

    objectName: "busyRing"
    width: size
    height: size

    Shape {
        id: ring
        anchors.fill: parent

        ShapePath {
            strokeColor: root.colour
            strokeWidth: root.stroke
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: root.size / 2
                centerY: root.size / 2
                radiusX: (root.size - root.stroke) / 2
                radiusY: (root.size - root.stroke) / 2
                startAngle: -90
                sweepAngle: 270
            }
        }

        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 900
            loops: Animation.Infinite
            running: root.visible && root.Stage.active && !KitEnvironment.reduceMotion
        }
    }
}
