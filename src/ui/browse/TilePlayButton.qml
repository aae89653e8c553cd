import QtQuick
import Tallowen.Kit
import Tallowen.Browse

// The round white play button of a tile. It shows while the tile is hovered or its song is the
// current one (growing with a small overshoot): an equaliser while the song plays, a pause sign
// over it while hovered, the play arrow otherwise. It takes no tap: the tile around it does.
Item {
    id: root

    property real size: 42
    property bool hovered: false
    property bool current: false
    property bool playing: false
    readonly property bool shown: hovered || current
    readonly property string glyph: playing ? (hovered ? "pause" : "equaliser") : "play"

    objectName: "tilePlayButton"
    width: size
    height: size
    Accessible.ignored: true

    Item {
        id: face
        anchors.fill: parent
        scale: root.shown ? 1 : 0
        visible: scale > 0

        Behavior on scale {
            enabled: !KitEnvironment.reduceMotion
            OvershootAnimation {
                duration: 200
            }
        }

        TileShadow {
            anchors.fill: parent
            blur: 12
            offsetY: 4
            strength: 0.25
            boxRadius: root.size / 2
        }

        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: "#FFFFFF"
            antialiasing: true
        }

        TileGlyph {
            anchors.centerIn: parent
            width: root.size * 0.6
            height: width
            glyph: root.glyph
            colour: "#1D1820"
        }
    }
}
