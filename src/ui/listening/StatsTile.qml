import QtQuick
import Tallowen.Kit

// A small figure on the summary card: its label in capitals over its value.
Rectangle {
    id: root

    property string label
    property string value

    width: column.implicitWidth + 28
    height: column.implicitHeight + 18
    radius: 14
    color: Qt.rgba(1, 1, 1, 0.18)
    Accessible.role: Accessible.StaticText
    Accessible.name: label + ": " + value

    Column {
        id: column
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        Text {
            anchors.right: parent.right
            text: root.label.toUpperCase()
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.8)
            font.family: Themes.buildAppTheme().fontFamily
            font.pixelSize: 10
            font.weight: Font.ExtraBold
            font.letterSpacing: 1.0
        }
        Text {
            anchors.right: parent.right
            text: root.value
            textFormat: Text.PlainText
            color: "white"
            font.family: Themes.buildAppTheme().fontFamily
            font.pixelSize: 15
            font.weight: Font.ExtraBold
        }
    }
}
