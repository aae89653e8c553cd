import QtQuick
import Tallowen.Settings

// The buttons at the foot of a security dialog, on the right: a grey one that closes the dialog
// and the filled one that acts (a spinner while busy, no presses then).
Item {
    id: root

    property string cancelLabel: "Cancel"
    property string confirmLabel
    property bool busy: false
    property bool confirmable: true
    property color accent: "#E2AB56"

    signal cancelled()
    signal confirmed()

    implicitHeight: 44

    Row {
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        TextButton {
            anchors.verticalCenter: parent.verticalCenter
            label: root.cancelLabel
            colour: "#7E7A70"
            onActivated: root.cancelled()
        }
        DialogButton {
            anchors.verticalCenter: parent.verticalCenter
            height: 44
            label: root.confirmLabel
            busy: root.busy
            pressable: root.confirmable
            accent: root.accent
            onActivated: root.confirmed()
        }
    }
}
