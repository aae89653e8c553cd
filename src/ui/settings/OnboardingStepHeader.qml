import QtQuick
import Tallowen.Settings

// A step's title with its icon in a soft square of the icon's colour.
Row {
    id: root

    property string icon
    property color colour: "#E2AB56"
    property string title

    spacing: 14

    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: 40
        height: 40
        radius: 12
        color: Qt.rgba(root.colour.r, root.colour.g, root.colour.b, 0.12)
        SettingsGlyph {
            anchors.centerIn: parent
            name: root.icon
            colour: root.colour
            size: 22
        }
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: root.title
        textFormat: Text.PlainText
        color: "#292822"
        font.pixelSize: 26
        font.weight: Font.ExtraBold
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
}
