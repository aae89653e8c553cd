import QtQuick
import Tallowen.Artist

// A glyph of the artist page by name, drawn from common symbol characters.
Text {
    id: root

    property string name
    property real size: 18

    readonly property var glyphs: ({
        "play": "\u25B6",
        "shuffle": "\u21C4",
        "person": "\u263A",
        "person-add": "\u263A+",
        "person-check": "\u263A\u2713",
        "person-remove": "\u263A\u2212",
        "verified": "\u2714",
        "mic": "\u266B",
        "people": "\u263B",
        "music-note": "\u266A",
        "tag": "#",
        "place": "\u2691",
        "headphones": "\u260A",
        "chevron-left": "\u2039",
        "chevron-right": "\u203A",
        "arrow-up": "\u2191",
        "cloud-off": "\u2601",
        "equaliser": "\u2590\u2584\u2588",
        "heart": "\u2665",
        "heart-outline": "\u2661"
    })

    text: glyphs[name] !== undefined ? glyphs[name] : ""
    textFormat: Text.PlainText
    font.pixelSize: size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    width: size
    height: size
    fontSizeMode: Text.HorizontalFit
    minimumPixelSize: 6
}
