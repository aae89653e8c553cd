import QtQuick
import Tallowen.Kit
import Tallowen.Browse

// A round button of the search box: a circle in its fill with the glyph at 0.55 of its diameter.
HoverScale {
    id: root

    property string glyph
    property real diameter: 26
    property color fill: "#ECE5DA"
    property color glyphColour: "#7E7A70"

    width: diameter
    height: diameter
    hoverScale: 1.08
    tappable: true
    focusRingRadius: diameter / 2

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: root.fill
        Behavior on color {
            enabled: !KitEnvironment.reduceMotion
            ColorAnimation { duration: 140 }
        }
        Text {
            anchors.centerIn: parent
            text: root.glyph
            textFormat: Text.PlainText
            color: root.glyphColour
            font.pixelSize: Math.round(root.diameter * 0.55)
            font.weight: Font.Bold
        }
    }
}
