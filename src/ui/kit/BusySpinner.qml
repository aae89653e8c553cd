import QtQuick
import QtQuick.Shapes
import Tallowen.Core
import Tallowen.Kit

// A small turning ring for a step that is under way.
Item {
    id: root

    property real size: 18
    property real strokeWidth: 2.2
    property color colour: "white"

    implicitWidth: size
    implicitHeight: size
    layer.enabled: visible
    layer.samples: 4
    Accessible.role: Accessible.Animation
    Accessible.name: "Busy"

    Shape {
        anchors.fill: parent
        rotation: spin.phase * 360

        ShapePath {
            strokeColor: root.colour
            strokeWidth: root.strokeWidth
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: root.size / 2
                centerY: root.size / 2
                radiusX: (root.size - root.strokeWidth) / 2
                radiusY: radiusX
                startAngle: 0
                sweepAngle: 270
            }
        }
    }

    LoopAnimation {
        id: spin
        period: 900
        smooth: true
        running: root.visible && root.Stage.active
    }
}
