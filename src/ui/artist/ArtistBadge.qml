import QtQuick
import Tallowen.Kit
import Tallowen.Artist

// "Verified artist" with a blue check, or "Artist" with a microphone, on a translucent pill.
Rectangle {
    id: root

    property bool verified: false
    readonly property string label: verified ? "Verified artist" : "Artist"

    width: row.width + 22
    height: 28
    radius: 20
    antialiasing: true
    color: Qt.rgba(1, 1, 1, 0.16)
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.18)
    Accessible.role: Accessible.StaticText
    Accessible.name: label

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6

        ArtistIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: root.verified ? "verified" : "mic"
            size: 15
            color: root.verified ? Qt.rgba(142 / 255, 197 / 255, 1, 1) : Qt.rgba(1, 1, 1, 0.7)
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.label
            textFormat: Text.PlainText
            font.family: Themes.buildAppTheme().fontFamily
            font.pixelSize: 12
            font.weight: Font.Bold
            font.letterSpacing: 0.2
            color: "#FFFFFF"
        }
    }
}
