import QtQuick
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Browse

// A colour tile: the song's generated ground, the title and artist at the top, the cover leaning
// out past the bottom right corner (straightening while hovered) and the play button at the
// bottom left.
FeedTrackTile {
    id: tile

    hoverScale: 1.02
    focusRadius: 20

    RoundedFace {
        anchors.fill: parent
        radius: 20

        SectionArtBackdrop {
            anchors.fill: parent
            track: tile.song
            shape: SectionArtPainter.Tile
            hovered: tile.hovered

            Item {
                id: coverBox
                x: tile.width + 16 - 108
                y: tile.height + 14 - 108
                width: 108
                height: 108
                rotation: (tile.hovered ? 0.02 : 0.065) * 360
                Behavior on rotation {
                    enabled: !KitEnvironment.reduceMotion
                    OvershootAnimation { duration: 320 }
                }

                TileShadow {
                    anchors.fill: parent
                    boxRadius: 12
                    blur: 12
                    offsetX: -2
                    offsetY: 4
                    strength: 0.30
                }
                CoverArt {
                    objectName: "tileCover"
                    item: tile.song
                    size: 108
                    cornerRadius: 12
                }
            }

            Column {
                x: 16
                y: 14
                width: Math.max(0, tile.width - 32)
                spacing: 3

                TileText {
                    objectName: "tileTitle"
                    width: parent.width
                    text: tile.title
                    maximumLineCount: 2
                    color: "#FFFFFF"
                    font.pixelSize: 16
                    font.weight: Font.ExtraBold
                    font.letterSpacing: -0.2
                    lineHeight: 1.15
                }
                TileArtist {
                    width: parent.width
                    song: tile.song
                    color: Qt.rgba(1, 1, 1, 0.85)
                    font.pixelSize: 12
                }
            }

            TilePlayButton {
                x: 14
                y: tile.height - 14 - size
                size: 38
                hovered: tile.hovered
                current: tile.current
                playing: tile.playing
            }
        }
    }
}
