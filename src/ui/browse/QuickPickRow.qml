import QtQuick
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Browse

// A quick pick: a light rounded row with the cover, the title and the artist. Hovered or current,
// it brightens and the cover shows the play state; the current song has a ring in its colour.
FeedTrackTile {
    id: tile

    readonly property bool lit: hovered || current

    hoverScale: 1.02
    focusRadius: 18
    height: 68

    TileShadow {
        anchors.fill: parent
        visible: tile.hovered
        boxRadius: 18
        blur: 14
        offsetY: 4
        strength: 0.09
    }

    Rectangle {
        id: box
        objectName: "quickPickBox"
        anchors.fill: parent
        radius: 18
        color: Qt.rgba(1, 1, 1, tile.lit ? 0.96 : 0.68)
        border.width: 1.5
        border.color: tile.current ? Qt.rgba(tile.trackColour.r, tile.trackColour.g, tile.trackColour.b, 0.7) : "transparent"
        antialiasing: true
        Behavior on color { ColorAnimation { duration: 150 } }
        Behavior on border.color { ColorAnimation { duration: 150 } }

        Item {
            id: cover
            x: 8
            y: 8
            width: 52
            height: 52

            CoverArt {
                objectName: "tileCover"
                item: tile.song
                size: 52
                cornerRadius: 12
            }
            Rectangle {
                anchors.fill: parent
                visible: tile.lit
                radius: 12
                color: Qt.rgba(0, 0, 0, 0.4)
                antialiasing: true

                TileGlyph {
                    objectName: "quickPickGlyph"
                    anchors.centerIn: parent
                    width: 26
                    height: 26
                    glyph: tile.playing ? (tile.hovered ? "pause" : "equaliser") : "play"
                    colour: "#FFFFFF"
                }
            }
        }

        Column {
            x: cover.x + cover.width + 12
            width: Math.max(0, box.width - x - 12 - (addButton.visible ? addButton.width + 10 : 0))
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            TileText {
                objectName: "tileTitle"
                width: parent.width
                text: tile.title
                font.pixelSize: 14
                font.weight: Font.Bold
            }
            TileArtist {
                width: parent.width
                song: tile.song
                font.pixelSize: 12
            }
        }

        AddToPlaylistButton {
            id: addButton
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            track: tile.song
            shown: tile.hovered
            iconSize: 19
            onDark: false
        }
    }
}
