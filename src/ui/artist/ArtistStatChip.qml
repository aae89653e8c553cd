import QtQuick
import Tallowen.Kit
import Tallowen.Browse
import Tallowen.Artist

// A fact about the artist in a cream chip: an icon in a tinted square, the value, and what it is.
Rectangle {
    id: root

    property string icon
    property string value
    property string label
    property color colour: "#E2AB56"
    property bool compact: false

    implicitWidth: 240
    height: Math.max(42, texts.height) + 32
    radius: 20
    antialiasing: true
    color: Qt.rgba(252 / 255, 249 / 255, 244 / 255, 1)
    border.width: 1
    border.color: "#EDE5D9"
    Accessible.role: Accessible.StaticText
    Accessible.name: value + ", " + label

    Rectangle {
        id: square
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        width: 42
        height: 42
        radius: 14
        color: Qt.rgba(root.colour.r, root.colour.g, root.colour.b, 0.14)
        ArtistIcon {
            anchors.centerIn: parent
            name: root.icon
            size: 21
            color: Qt.tint(root.colour, Qt.rgba(41 / 255, 40 / 255, 34 / 255, 0.25))
        }
    }
    Column {
        id: texts
        anchors.left: square.right
        anchors.leftMargin: 14
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 1
        Text {
            objectName: "chipValue"
            width: parent.width
            text: root.value
            textFormat: Text.PlainText
            elide: Text.ElideRight
            wrapMode: root.compact ? Text.Wrap : Text.NoWrap
            maximumLineCount: root.compact ? 2 : 1
            font.family: Themes.buildAppTheme().fontFamily
            font.pixelSize: root.compact ? 15 : 22
            font.weight: Font.Black
            font.letterSpacing: root.compact ? -0.2 : -0.6
            color: "#292822"
        }
        Text {
            objectName: "chipLabel"
            width: parent.width
            text: root.label
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.family: Themes.buildAppTheme().fontFamily
            font.pixelSize: 12
            color: "#7E7A70"
        }
    }
}
