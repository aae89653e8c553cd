import QtQuick
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Browse

// The number one of the shown chart: a dark card over the song's blurred cover with a huge "1",
// the cover, the "N° 1" badge, the chart line, the title, the artist, and a row of the "Play"
// pill, the playlist button and the heart. The whole card plays the shown list from this song.
FeedTrackTile {
    id: root

    objectName: "chartHeroCard"
    index: 0
    hoverScale: 1.01
    focusRadius: 28
    offerNotInterested: true

    RoundedFace {
        anchors.fill: parent
        radius: 28

        Rectangle {
            anchors.fill: parent
            color: FeedRules.towardBlack(root.trackColour, 0.5)
        }
        BlurredCoverThumbnail {
            anchors.fill: parent
            visible: !root.lite && root.song.artwork !== ""
            url: visible ? root.song.artwork : ""
            backgroundColour: FeedRules.towardBlack(root.trackColour, 0.5)
            tintColour: Qt.rgba(0x14 / 255, 0x0E / 255, 0x14 / 255, 0.5)
        }
        RankNumeral {
            objectName: "heroRank"
            x: parent.width - width * 0.72
            y: parent.height - height * 0.8
            width: implicitWidth
            height: implicitHeight
            number: 1
            size: 300
            onDark: true
        }

        Row {
            id: content
            x: 26
            y: 26
            width: parent.width - 52
            height: parent.height - 52
            spacing: 26

            Item {
                width: 220
                height: 220
                anchors.verticalCenter: parent.verticalCenter
                TileShadow {
                    anchors.fill: parent
                    boxRadius: 20
                    blur: root.hovered ? 34 : 22
                    offsetY: root.hovered ? 14 : 10
                    strength: root.hovered ? 0.45 : 0.32
                    Behavior on blur { NumberAnimation { duration: 220 } }
                    Behavior on strength { NumberAnimation { duration: 220 } }
                }
                CoverArt {
                    item: root.song
                    size: 220
                    cornerRadius: 20
                    useLargeArt: true
                }
            }

            Item {
                id: details
                width: Math.max(0, content.width - 220 - content.spacing)
                height: content.height

                Row {
                    id: topLine
                    width: parent.width
                    spacing: 10
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: badge.implicitWidth + 16
                        height: badge.implicitHeight + 6
                        radius: 12
                        gradient: Gradient {
                            orientation: Gradient.Horizontal
                            GradientStop { position: 0; color: "#F6D9A6" }
                            GradientStop { position: 1; color: "#E2AB56" }
                        }
                        Text {
                            id: badge
                            anchors.centerIn: parent
                            text: "N\u00B0 1"
                            textFormat: Text.PlainText
                            color: "#2A1D10"
                            font.family: FeedRules.fontFamily
                            font.pixelSize: 12
                            font.weight: Font.Black
                        }
                    }
                    TileText {
                        objectName: "heroLabel"
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(implicitWidth, Math.max(0, details.width - 120 - change.width))
                        text: root.song.label !== "" ? root.song.label : "Trending now"
                        color: Qt.rgba(1, 1, 1, 0.85)
                        font.pixelSize: 12
                        font.weight: Font.Bold
                    }
                    RankChangeBadge {
                        id: change
                        anchors.verticalCenter: parent.verticalCenter
                        track: root.song
                    }
                }

                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width
                    spacing: 8
                    TileText {
                        objectName: "heroTitle"
                        width: parent.width
                        text: root.title
                        maximumLineCount: 2
                        color: "white"
                        font.pixelSize: 32
                        font.weight: Font.Black
                        font.letterSpacing: -1
                    }
                    TileArtist {
                        width: parent.width
                        song: root.song
                        color: "#F2D59B"
                        font.pixelSize: 16
                        font.weight: Font.Bold
                    }
                }

                Row {
                    anchors.bottom: parent.bottom
                    spacing: 0
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: pillRow.implicitWidth + (root.hovered ? 40 : 32)
                        height: 44
                        radius: 22
                        color: "white"
                        Accessible.ignored: true
                        Behavior on width {
                            enabled: !KitEnvironment.reduceMotion
                            NumberAnimation { duration: 180 }
                        }
                        Row {
                            id: pillRow
                            anchors.centerIn: parent
                            spacing: 6
                            TileGlyph {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 18
                                height: 18
                                glyph: root.playing ? "pause" : "play"
                                colour: "#1D1820"
                            }
                            TileText {
                                anchors.verticalCenter: parent.verticalCenter
                                text: "Play"
                                color: "#1D1820"
                                font.pixelSize: 14
                                font.weight: Font.ExtraBold
                            }
                        }
                    }
                    Item { width: 14; height: 1; visible: add.visible }
                    AddToPlaylistButton {
                        id: add
                        anchors.verticalCenter: parent.verticalCenter
                        track: root.song
                        iconSize: 28
                        onDark: true
                    }
                    Item { width: 12; height: 1 }
                    ChartLikeHeart {
                        anchors.verticalCenter: parent.verticalCenter
                        track: root.song
                        size: 27
                        outlineOpacity: 0.85
                    }
                }
            }
        }
    }
}
