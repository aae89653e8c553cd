import QtQuick
import Tallowen.Kit
import Tallowen.Browse

// The play state of a tile as one glyph filling its square: "play", "pause" or "equaliser".
Item {
    id: root

    property string glyph: "play"
    property color colour: "#1D1820"

    PlayArrowPainter {
        objectName: "playGlyph"
        visible: root.glyph === "play"
        // The arrow's weight sits left of its box; nudged so it looks centred.
        x: parent.width * 0.06
        width: parent.width
        height: parent.height
        colour: root.colour
    }

    Row {
        objectName: "pauseGlyph"
        visible: root.glyph === "pause"
        anchors.centerIn: parent
        spacing: root.width * 0.16
        Repeater {
            model: 2
            Rectangle {
                width: root.width * 0.22
                height: root.height * 0.72
                radius: width / 3
                color: root.colour
                antialiasing: true
            }
        }
    }

    EqualizerPainter {
        objectName: "equaliserGlyph"
        visible: root.glyph === "equaliser"
        anchors.fill: parent
        // A still picture of dancing bars: the tile shows that the song plays without moving.
        animating: true
        phase: 0.35
        accent: root.colour
    }
}
