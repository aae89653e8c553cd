import QtQuick
import Tallowen.Kit

// Eight dots for the onboarding's steps: the current one a wide pill, it and the ones before it in
// the accent colour, the later ones grey.
Row {
    id: root

    property int current: 0
    readonly property int count: 8
    readonly property int motion: KitEnvironment.reduceMotion ? 0 : 320

    spacing: 8
    Accessible.role: Accessible.StaticText
    Accessible.name: "Step " + (current + 1) + " of " + count

    Repeater {
        model: root.count
        delegate: Rectangle {
            objectName: "stepDot" + index
            width: index === root.current ? 26 : 8
            height: 8
            radius: 4
            color: index <= root.current ? "#E2AB56" : Qt.rgba(0x7E / 255, 0x7A / 255, 0x70 / 255, 0.25)
            Behavior on width {
                NumberAnimation {
                    duration: root.motion
                    easing.type: Easing.Bezier
                    easing.bezierCurve: [0.175, 0.885, 0.32, 1.275, 1.0, 1.0]
                }
            }
            Behavior on color { ColorAnimation { duration: root.motion } }
        }
    }
}
