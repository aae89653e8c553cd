import QtQuick

// A small glyph by name, drawn from common symbol characters.
Text {
    id: root

    property string name
    property real size: 18

    readonly property var glyphs: ({
        "playlist-play": "\u25B6\u2261",
        "queue": "\u2261",
        "radio": "\u25C9",
        "playlist-add": "\u2261+",
        "remove-circle": "\u2296",
        "add-circle": "\u2295",
        "heart": "\u2665",
        "heart-outline": "\u2661",
        "link": "\u221E",
        "do-not-disturb": "\u2298",
        "play": "\u25B6",
        "pause": "\u275A\u275A",
        "equaliser": "\u2590\u2584\u2588",
        "history": "\u21BA",
        "folder": "\u25A4",
        "library": "\u2630",
        "plus": "+",
        "settings": "\u2699",
        "refresh": "\u21BB",
        "sparkle": "\u2726",
        "new-releases": "\u2739",
        "edit": "\u270E",
        "pin": "\u25C6",
        "folder-open": "\u25A5",
        "create-folder": "\u25A4+",
        "delete": "\u2715",
        "check": "\u2713",
        "close": "\u2715",
        "search": "\u2315",
        "search-off": "\u2315",
        "arrow-back": "\u2190",
        "sort": "\u21C5"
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
