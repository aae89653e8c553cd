import QtQuick
import Tallowen.NowPlaying

// A 23 px bar icon with 4 px of padding round it.
Item {
    id: root

    property string glyph
    property color colour: "#8A8478"

    implicitWidth: 31
    implicitHeight: 31

    PlayerBarGlyphPainter {
        anchors.centerIn: parent
        width: 23
        height: 23
        glyph: root.glyph
        colour: root.colour
    }
}
