import QtQuick
import Tallowen.Kit
import Tallowen.Artist

// A small gold text that acts: "Play all", "More", "Read on Wikipedia ↗".
HoverScale {
    id: root

    property string label

    width: text.implicitWidth
    height: text.implicitHeight
    hoverScale: 1.04
    tappable: true
    focusRingRadius: 6
    Accessible.role: Accessible.Link
    Accessible.name: label

    Text {
        id: text
        text: root.label
        textFormat: Text.PlainText
        font.family: Themes.buildAppTheme().fontFamily
        font.pixelSize: 14
        font.weight: Font.Bold
        color: root.hovered ? "#292822" : "#E2AB56"
    }
}
