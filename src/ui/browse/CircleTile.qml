import QtQuick
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Browse

// A circles shelf's tile: the cover as a disc with a spindle hole, half a turn round while
// hovered, the play button on it, then the title and the artist, centred.
FeedTrackTile {
    id: tile

    hoverScale: 1
    focusRadius: 85
    width: 170
    height: column.height

    Column {
        id: column
        width: tile.width
        spacing: 0

        Item {
            width: 170
            height: 170

            TileShadow {
                anchors.fill: parent
                boxRadius: 85
                offsetY: 6
                blur: tile.hovered ? 22 : 12
                strength: tile.hovered ? 0.32 : 0.18
            }
            CoverArt {
                objectName: "tileCover"
                anchors.centerIn: parent
                item: tile.song
                size: 170
                cornerRadius: 85
                rotation: tile.hovered ? 180 : 0
                Behavior on rotation {
                    enabled: !KitEnvironment.reduceMotion
                    EaseOutAnimation { duration: 900 }
                }
            }
            Rectangle {
                objectName: "spindleHole"
                anchors.centerIn: parent
                width: 26
                height: 26
                radius: 13
                color: "#FBF6EE"
                border.width: 1.5
                border.color: Qt.rgba(0, 0, 0, 0.18)
                antialiasing: true
            }
            TilePlayButton {
                anchors.centerIn: parent
                size: 46
                hovered: tile.hovered
                current: tile.current
                playing: tile.playing
            }
        }
        Item { width: 1; height: 10 }
        TileText {
            objectName: "tileTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: tile.title
            font.pixelSize: 14
            font.weight: Font.Bold
        }
        Item { width: 1; height: 2 }
        // Only as wide as its text, so the artist link lies under the centred name.
        TileArtist {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, parent.width)
            song: tile.song
            font.pixelSize: 12
        }
    }
}
