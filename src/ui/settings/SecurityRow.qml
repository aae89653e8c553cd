import QtQuick
import Tallowen.Settings

// One row of the security section: the tinted glyph square, the title over the subtitle, and the
// row's action at the end.
Item {
    id: root

    property string icon
    property color colour: "#292822"
    property string title
    property string subtitle
    default property alias action: actionHolder.data

    implicitHeight: Math.max(38, texts.implicitHeight)

    Rectangle {
        id: square
        width: 38
        height: 38
        radius: 12
        anchors.verticalCenter: parent.verticalCenter
        color: Qt.rgba(root.colour.r, root.colour.g, root.colour.b, 0.10)
        SettingsGlyph {
            anchors.centerIn: parent
            name: root.icon
            size: 20
            colour: root.colour
        }
    }
    Column {
        id: texts
        anchors.left: square.right
        anchors.leftMargin: 14
        anchors.right: actionHolder.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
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
            text: root.subtitle
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: "#7E7A70"
            font.pointSize: 12.5 * 0.75
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
    Row {
        id: actionHolder
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
    }
}
