import QtQuick
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Browse

// A rank shelf's tile: the song's place in the page's list as a big numeral, the cover card
// standing over the numeral's last 24 px (rising a little while hovered), then the title and the
// artist under the card.
FeedTrackTile {
    id: tile

    readonly property real numeralWidth: FeedRules.rankNumeralWidth(rank)
    readonly property real cardLeft: numeralWidth - 24

    hoverScale: 1
    focusRadius: 14
    width: numeralWidth + 140
    height: column.height

    Column {
        id: column
        width: tile.width
        spacing: 0

        Item {
            width: parent.width
            height: 164

            RankNumeral {
                objectName: "rankNumeral"
                x: 0
                y: 164 + 6 - height
                width: tile.numeralWidth
                height: 128
                number: tile.rank
                size: 128
                onDark: false
            }

            Item {
                id: card
                objectName: "rankCard"
                x: tile.cardLeft
                y: tile.hovered ? -0.03 * 164 : 0
                width: 164
                height: 164
                Behavior on y {
                    enabled: !KitEnvironment.reduceMotion
                    NumberAnimation { duration: 200; easing.type: Easing.OutCubic }
                }

                TileShadow {
                    anchors.fill: parent
                    boxRadius: 14
                    offsetY: 5
                    blur: tile.hovered ? 18 : 10
                    strength: tile.hovered ? 0.30 : 0.18
                }
                CoverArt {
                    objectName: "tileCover"
                    item: tile.song
                    size: 164
                    cornerRadius: 14
                }
                TilePlayButton {
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.margins: 10
                    size: 38
                    hovered: tile.hovered
                    current: tile.current
                    playing: tile.playing
                }
            }
        }
        Item { width: 1; height: 10 }
        TileText {
            objectName: "tileTitle"
            x: tile.cardLeft
            width: 164
            text: tile.title
            font.pixelSize: 14
            font.weight: Font.Bold
        }
        Item { width: 1; height: 2 }
        TileArtist {
            x: tile.cardLeft
            width: 164
            song: tile.song
            font.pixelSize: 12
        }
    }
}
