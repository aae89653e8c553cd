import QtQuick
import Tallowen.Kit

// A text button of a page's header or banner: an optional glyph and a label, no fill.
HoverScale {
    id: root

    property string text
    property string glyph
    property color colour: "#292822"
    property int fontSize: 13

    width: row.implicitWidth + 16
    height: 34
    hoverScale: 1.04
    tappable: true
    focusRingRadius: 17
    Accessible.name: root.text

    Rectangle {
        anchors.fill: parent
        radius: 17
        color: root.hovered ? Qt.rgba(1, 1, 1, 0.55) : "transparent"
    }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        Text {
            visible: root.glyph !== ""
            anchors.verticalCenter: parent.verticalCenter
            text: root.glyph
            textFormat: Text.PlainText
            color: root.colour
            font.pixelSize: 17
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            textFormat: Text.PlainText
            color: root.colour
            font.family: Themes.buildAppTheme().fontFamily
            font.pixelSize: root.fontSize
            font.weight: Font.Bold
        }
    }
}
