import QtQuick
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Browse

// One of the two big duo cards: the blurred cover (the accent colour in lite mode), the cover with
// its record sliding out while hovered, the label, title, artist and the play button.
FeedTrackTile {
    id: tile

    hoverScale: 1.012
    focusRadius: 26

    RoundedFace {
        anchors.fill: parent
        radius: 26

        Rectangle {
            anchors.fill: parent
            color: tile.accentColour
        }
        BlurredCoverThumbnail {
            objectName: "duoBackdrop"
            anchors.fill: parent
            visible: !tile.lite && tile.song.artwork !== ""
            url: visible ? tile.song.artwork : ""
            backgroundColour: tile.accentColour
            tintColour: Qt.rgba(0x18 / 255, 0x13 / 255, 0x18 / 255, 0.55)
        }

        Item {
            id: content
            x: 26
            y: 26
            width: Math.max(0, parent.width - 52)
            height: Math.max(0, parent.height - 52)

            Item {
                id: art
                width: 214
                height: 170

                VinylDisc {
                    x: tile.hovered ? 58 : 32
                    y: 8
                    size: 154
                    labelColour: tile.trackColour
                    Behavior on x {
                        enabled: !KitEnvironment.reduceMotion
                        OvershootAnimation { duration: 380 }
                    }
                }
                TileShadow {
                    width: 170
                    height: 170
                    boxRadius: 14
                    blur: 18
                    offsetY: 8
                    strength: 0.35
                }
                CoverArt {
                    objectName: "tileCover"
                    item: tile.song
                    size: 170
                    cornerRadius: 14
                }
            }

            Column {
                x: art.width + 18
                width: Math.max(0, content.width - x)
                anchors.verticalCenter: parent.verticalCenter
                spacing: 0

                LabelChip {
                    visible: tile.hasLabel
                    maximumWidth: parent.width
                    text: tile.song.label
                }
                Item { width: 1; height: tile.hasLabel ? 10 : 0 }
                TileText {
                    objectName: "tileTitle"
                    width: parent.width
                    text: tile.title
                    maximumLineCount: 3
                    color: "#FFFFFF"
                    font.pixelSize: 24
                    font.weight: Font.ExtraBold
                    font.letterSpacing: -0.5
                    lineHeight: 1.12
                }
                Item { width: 1; height: 6 }
                TileArtist {
                    width: parent.width
                    song: tile.song
                    color: "#ECE4D8"
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                }
                Item { width: 1; height: 12 }
                TilePlayButton {
                    size: 40
                    hovered: tile.hovered
                    current: tile.current
                    playing: tile.playing
                }
            }
        }
    }
}
