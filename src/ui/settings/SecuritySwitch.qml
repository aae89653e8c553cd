import QtQuick
import Tallowen.Kit

// An on/off switch: a white thumb on a green track (or the owner's colour) when on. It shows
// `checked` and asks for the other state through toggled(); the owner decides.
Item {
    id: root

    property bool checked: false
    property bool pressable: true
    property string name
    property color checkedColour: "#72A08B"

    signal toggled(bool wanted)

    function toggle() {
        if (root.pressable)
            root.toggled(!root.checked)
    }

    implicitWidth: 46
    implicitHeight: 28
    enabled: pressable
    opacity: pressable ? 1 : 0.45
    activeFocusOnTab: true

    Accessible.role: Accessible.CheckBox
    Accessible.name: root.name
    Accessible.checkable: true
    Accessible.checked: root.checked
    Accessible.focusable: true
    Accessible.onToggleAction: root.toggle()
    Accessible.onPressAction: root.toggle()

    PressKeys { onActivated: root.toggle() }
    FocusRing { radius: height / 2 }

    Rectangle {
        id: track
        objectName: "switchTrack"
        anchors.fill: parent
        radius: height / 2
        color: root.checked ? root.checkedColour : "#DCD3C6"
        Behavior on color { ColorAnimation { duration: KitEnvironment.reduceMotion ? 0 : 160 } }
    }
    Rectangle {
        width: 22
        height: 22
        radius: 11
        y: 3
        x: root.checked ? root.width - width - 3 : 3
        color: "white"
        Behavior on x { NumberAnimation { duration: KitEnvironment.reduceMotion ? 0 : 160; easing.type: Easing.OutCubic } }
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: root.pressable ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: root.toggle()
    }
}
