import QtQuick
import Tallowen.Kit
import Tallowen.NowPlaying

// A round glass button on the overlay with one glyph at half its size; its label shows as a
// tooltip once the pointer rests on it.
HoverTooltip {
    id: root

    property string glyph
    property string label
    property color colour: "#FFFFFF"
    property real size: 46

    signal action()

    width: size
    height: size
    message: label
    waitDuration: 600

    HoverScale {
        id: press
        anchors.fill: parent
        hoverScale: 1.08
        tappable: true
        onTapped: root.action()
        Accessible.name: root.label

        Rectangle {
            width: root.size
            height: root.size
            radius: root.size / 2
            color: press.hovered ? "#42FFFFFF" : "#24FFFFFF"
            border.width: 1
            border.color: "#29FFFFFF"
            Behavior on color { ColorAnimation { duration: 140 } }

            PlayerBarGlyphPainter {
                anchors.centerIn: parent
                width: root.size / 2
                height: root.size / 2
                glyph: root.glyph
                colour: root.colour
            }
        }
    }
}
