import QtQuick
import Tallowen.Kit

// The player bar's pressable icon button: it shrinks while pressed, grows while hovered, and runs
// its action only when the press is released inside it. For the keyboard and screen readers it is
// a button that Tab reaches and Space, Return or Enter press; each use names it (`Accessible.name`).
Item {
    id: root

    default property alias content: holder.data
    property real hoverScale: 1.1
    readonly property bool pressed: mouse.pressed
    readonly property bool hovered: mouse.containsMouse
    // For icons without a colour of their own.
    readonly property color tone: hovered ? "#292822" : "#8A8478"
    readonly property real targetScale: KitEnvironment.reduceMotion ? 1 : (pressed ? 0.86 : (hovered ? hoverScale : 1))

    signal action()

    implicitWidth: 28
    implicitHeight: 28
    activeFocusOnTab: enabled

    Accessible.role: Accessible.Button
    Accessible.pressed: mouse.pressed
    Accessible.onPressAction: if (root.enabled) root.action()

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
                duration: root.pressed ? 90 : 420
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
        // Fires only for a release inside the button; a press dragged out and let go runs nothing.
        onClicked: root.action()
    }
}
