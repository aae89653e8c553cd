import QtQuick
import Tallowen.Settings

// A setting that is on or off: the title over its description on the left, the switch on the
// right tinted gold when on. It shows `value` and asks for the other one through toggled().
Item {
    id: root

    property string title
    property string description
    property bool value: false

    signal toggled(bool on)

    implicitHeight: Math.max(toggle.implicitHeight, texts.implicitHeight)

    Column {
        id: texts
        anchors.left: parent.left
        anchors.right: toggle.left
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 3

        Text {
            width: parent.width
            text: root.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: "#292822"
            font.pointSize: 14 * 0.75
            font.weight: Font.Bold
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Text {
            width: parent.width
            text: root.description
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: "#7E7A70"
            font.pointSize: 12.5 * 0.75
            lineHeight: 1.2
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    SecuritySwitch {
        id: toggle
        objectName: root.objectName !== "" ? root.objectName + "Switch" : ""
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        name: root.title
        checked: root.value
        checkedColour: "#E2AB56"
        Accessible.description: root.description
        onToggled: wanted => root.toggled(wanted)
    }
}
