import QtQuick
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Browse

// A record shelf's tile: the cover in front of its record, which slides out while hovered, then the
// title and the artist.
FeedTrackTile {
    id: tile

    hoverScale: 1
    focusRadius: 14
    width: 220
    height: column.height

    Column {
        id: column
        width: tile.width
        spacing: 0

        Item {
            width: parent.width
            height: 164

            VinylDisc {
                x: tile.hovered ? 62 : 38
                y: 7
                size: 150
                labelColour: tile.trackColour
                Behavior on x {
                    enabled: !KitEnvironment.reduceMotion
                    OvershootAnimation { duration: 380 }
                }
            }
            TileShadow {
                width: 164
                height: 164
                boxRadius: 14
                offsetY: 5
                blur: tile.hovered ? 18 : 10
                strength: tile.hovered ? 0.28 : 0.16
            }
            CoverArt {
                objectName: "tileCover"
                item: tile.song
                size: 164
                cornerRadius: 14
            }
            TilePlayButton {
                x: 10
                y: 164 - 10 - size
                size: 38
                hovered: tile.hovered
                current: tile.current
                playing: tile.playing
            }
        }
        Item { width: 1; height: 10 }
        TileText {
            objectName: "tileTitle"
            width: parent.width - 8
            text: tile.title
            font.pixelSize: 14
            font.weight: Font.Bold
        }
        Item { width: 1; height: 2 }
        TileArtist {
            width: parent.width - 8
            song: tile.song
            font.pixelSize: 13
        }
    }
}
