import QtQuick
import Tallowen.Kit

// A pressable icon on the dark overlay: 0.84 while pressed, `hoverScale` while hovered, still with
// reduce motion. The action runs when a press is released inside it.
Item {
    id: root

    default property alias content: holder.data
    property real hoverScale: 1.08
    property string label
    readonly property bool pressed: mouse.pressed
    readonly property bool hovered: mouse.containsMouse
    readonly property real targetScale: KitEnvironment.reduceMotion ? 1 : (pressed ? 0.84 : (hovered ? hoverScale : 1))

    signal action()

    activeFocusOnTab: enabled
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: action()

    PressKeys {
        onActivated: root.action()
    }

    Item {
        id: holder
        objectName: "buttonFace"
        width: root.width
        height: root.height
        transformOrigin: Item.Center
        scale: root.targetScale

        Behavior on scale {
            NumberAnimation {
                duration: root.pressed ? 90 : 480
                easing.type: root.pressed ? Easing.Bezier : Easing.OutElastic
                easing.bezierCurve: [0, 0, 0.58, 1, 1, 1]
                easing.amplitude: 1
                easing.period: 0.4
            }
        }
    }

    FocusRing {}

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.action()
    }
}
