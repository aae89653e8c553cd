import QtQuick
import Tallowen.Kit

// The autoplay switch of Up Next, at 80 % of a standard switch: a white knob on a track that is
// the accent while on.
Item {
    id: root

    property bool checked: false
    property color accent: "#F2D8A7"
    signal toggled(bool on)

    objectName: "autoplaySwitch"
    implicitWidth: 52 * 0.8
    implicitHeight: 32 * 0.8

    activeFocusOnTab: true
    Accessible.role: Accessible.CheckBox
    Accessible.name: "Autoplay"
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.onPressAction: toggled(!checked)
    Accessible.onToggleAction: toggled(!checked)

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: root.checked ? root.accent : "#33FFFFFF"
        border.width: root.checked ? 0 : 1.5
        border.color: "#80FFFFFF"
        Behavior on color { ColorAnimation { duration: 140 } }

        Rectangle {
            readonly property real inset: root.checked ? 3 : 5
            x: root.checked ? parent.width - width - inset : inset
            anchors.verticalCenter: parent.verticalCenter
            width: parent.height - 2 * inset
            height: width
            radius: width / 2
            color: "#FFFFFF"
            Behavior on x { NumberAnimation { duration: KitEnvironment.reduceMotion ? 1 : 160; easing.type: Easing.OutCubic } }
        }
    }

    PressKeys {
        onActivated: root.toggled(!root.checked)
    }

    FocusRing {}

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.toggled(!root.checked)
    }
}
