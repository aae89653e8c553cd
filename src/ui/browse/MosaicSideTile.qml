import QtQuick
import QtQuick.Layouts
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Browse

// The narrow mosaic tile: the song's generated ground, the cover leaning out past the right edge
// (straightening while hovered), and the label, title, artist and play strip on the left.
FeedTrackTile {
    id: tile

    hoverScale: 1.02
    focusRadius: 24

    RoundedFace {
        anchors.fill: parent
        radius: 24

        SectionArtBackdrop {
            anchors.fill: parent
            track: tile.song
            shape: SectionArtPainter.Card
            hovered: tile.hovered

            Item {
                id: coverBox
                readonly property real side: Math.max(0, tile.height - 36)
                x: tile.width + 14 - side
                y: 18
                width: side
                height: side
                rotation: (tile.hovered ? 0.008 : 0.028) * 360
                Behavior on rotation {
                    enabled: !KitEnvironment.reduceMotion
                    OvershootAnimation { duration: 320 }
                }

                TileShadow {
                    anchors.fill: parent
                    boxRadius: 16
                    blur: 18
                    offsetY: 8
                    strength: 0.35
                }
                CoverArt {
                    objectName: "tileCover"
                    item: tile.song
                    size: coverBox.side
                    cornerRadius: 16
                }
            }

            ColumnLayout {
                x: 20
                y: 16
                width: Math.max(0, tile.width - 20 - 172)
                height: Math.max(0, tile.height - 32)
                spacing: 0

                TileText {
                    objectName: "tileLabel"
                    visible: tile.hasLabel
                    Layout.fillWidth: true
                    text: tile.song.label
                    color: Qt.rgba(1, 1, 1, 0.8)
                    font.pixelSize: 12
                    font.weight: Font.Bold
                }
                Item { Layout.fillHeight: true }
                TileText {
                    objectName: "tileTitle"
                    Layout.fillWidth: true
                    text: tile.title
                    maximumLineCount: 2
                    color: "#FFFFFF"
                    font.pixelSize: 19
                    font.weight: Font.ExtraBold
                    font.letterSpacing: -0.3
                    lineHeight: 1.15
                }
                Item { implicitHeight: 3 }
                TileArtist {
                    Layout.fillWidth: true
                    song: tile.song
                    color: Qt.rgba(1, 1, 1, 0.85)
                    font.pixelSize: 13
                }
                Item { Layout.fillHeight: true }
                DurationLine {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 36
                    hovered: tile.hovered
                    current: tile.current
                    playing: tile.playing
                    timeText: tile.timeText
                }
            }
        }
    }
}
