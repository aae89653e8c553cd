import QtQuick
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Browse

// A mosaic tile: the cover filling the tile under a darkening gradient, the label chip, the title
// and artist at the bottom left and the play button at the bottom right.
FeedTrackTile {
    id: tile

    property real titleSize: 26

    hoverScale: 1.015
    focusRadius: 24

    RoundedFace {
        anchors.fill: parent
        radius: 24

        CoverFill {
            anchors.fill: parent
            track: tile.song
        }
        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0.0; color: "transparent" }
                GradientStop { position: 0.30; color: "transparent" }
                GradientStop { position: 0.62; color: Qt.rgba(0, 0, 0, 0.55) }
                GradientStop { position: 1.0; color: Qt.rgba(0, 0, 0, 0.88) }
            }
        }
        LabelChip {
            x: 12
            y: 12
            visible: tile.hasLabel
            // Clear of the add-to-playlist button in the other corner.
            maximumWidth: tile.width - 12 - 38
            text: tile.song.label
        }
        AddToPlaylistButton {
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 8
            track: tile.song
            shown: tile.hovered
            iconSize: 22
            onDark: true
        }
        Column {
            x: 16
            width: Math.max(0, parent.width - 16 - 62)
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 15
            spacing: 4

            TileText {
                objectName: "tileTitle"
                width: parent.width
                text: tile.title
                maximumLineCount: 2
                color: "#FFFFFF"
                font.pixelSize: tile.titleSize
                font.weight: Font.ExtraBold
                font.letterSpacing: -0.3
                lineHeight: 1.15
            }
            TileArtist {
                width: parent.width
                song: tile.song
                color: "#E9E1D6"
                font.pixelSize: 13
                font.weight: Font.Medium
            }
        }
        TilePlayButton {
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 14
            size: 42
            hovered: tile.hovered
            current: tile.current
            playing: tile.playing
        }
    }
}
