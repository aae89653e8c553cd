import QtQuick
import Tallowen.Settings

// A small coloured label: the colour at 10 % inside, at 25 % round it, the text mixed toward the
// dark text colour.
Rectangle {
    id: root

    property string icon
    property string label
    property color colour: "#7E7A70"

    implicitWidth: row.implicitWidth + 20
    implicitHeight: 28
    radius: height / 2
    color: Qt.rgba(colour.r, colour.g, colour.b, 0.10)
    border.width: 1
    border.color: Qt.rgba(colour.r, colour.g, colour.b, 0.25)
    Accessible.role: Accessible.StaticText
    Accessible.name: label

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6

        SettingsGlyph {
            anchors.verticalCenter: parent.verticalCenter
            name: root.icon
            size: 15
            colour: root.colour
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.label
            textFormat: Text.PlainText
            color: Qt.rgba(root.colour.r * 0.65 + 0x29 / 255 * 0.35, root.colour.g * 0.65 + 0x28 / 255 * 0.35,
                           root.colour.b * 0.65 + 0x22 / 255 * 0.35, 1)
            font.pointSize: 12 * 0.75
            font.weight: Font.Bold
            Accessible.ignored: true
        }
    }
}
