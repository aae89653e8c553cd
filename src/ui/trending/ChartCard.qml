import QtQuick
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Browse

// Number two or three of the shown chart: a dark card with its rank as a big numeral, the cover
// with a play badge that shows on hover, "N° rank", the move badge, the title and the artist, the
// playlist button and the heart. The whole card plays the shown list from this song.
FeedTrackTile {
    id: root

    objectName: "chartCard"
    hoverScale: 1.015
    focusRadius: 24
    offerNotInterested: true

    RoundedFace {
        anchors.fill: parent
        radius: 24

        Rectangle {
            anchors.fill: parent
            color: FeedRules.towardBlack(root.trackColour, 0.55)
        }
        BlurredCoverThumbnail {
            anchors.fill: parent
            visible: !root.lite && root.song.artwork !== ""
            url: visible ? root.song.artwork : ""
            backgroundColour: FeedRules.towardBlack(root.trackColour, 0.55)
            tintColour: Qt.rgba(0x14 / 255, 0x0E / 255, 0x14 / 255, 0.55)
        }
        RankNumeral {
            x: parent.width - width * 0.7
            y: parent.height - height * 0.82
            width: implicitWidth
            height: implicitHeight
            number: root.rank
            size: 150
            onDark: true
        }

        Row {
            id: content
            x: 16
            y: 16
            width: parent.width - 32
            height: parent.height - 32
            spacing: 16

            Item {
                width: 110
                height: 110
                anchors.verticalCenter: parent.verticalCenter
                CoverArt {
                    item: root.song
                    size: 110
                    cornerRadius: 16
                }
                PlayBadge {
                    anchors.centerIn: parent
                    size: 40
                    colour: root.trackColour
                    opacity: root.hovered ? 1 : 0
                    Behavior on opacity {
                        enabled: !KitEnvironment.reduceMotion
                        NumberAnimation { duration: 160 }
                    }
                }
            }

            Column {
                id: details
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(0, content.width - 110 - 2 * content.spacing - side.width)
                spacing: 6
                Row {
                    spacing: 6
                    TileText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "N\u00B0 " + root.rank
                        color: "#F2D59B"
                        font.pixelSize: 11
                        font.weight: Font.Black
                    }
                    RankChangeBadge {
                        anchors.verticalCenter: parent.verticalCenter
                        track: root.song
                    }
                }
                TileText {
                    objectName: "chartCardTitle"
                    width: parent.width
                    text: root.title
                    maximumLineCount: 2
                    color: "white"
                    font.pixelSize: 17
                    font.weight: Font.ExtraBold
                }
                TileArtist {
                    width: parent.width
                    song: root.song
                    color: Qt.rgba(1, 1, 1, 0.8)
                    font.pixelSize: 13
                }
            }

            Item {
                id: side
                width: 28
                height: content.height
                AddToPlaylistButton {
                    anchors.top: parent.top
                    anchors.horizontalCenter: parent.horizontalCenter
                    track: root.song
                    iconSize: 22
                    onDark: true
                }
                ChartLikeHeart {
                    anchors.bottom: parent.bottom
                    anchors.horizontalCenter: parent.horizontalCenter
                    track: root.song
                    size: 21
                    outlineOpacity: 0.8
                }
            }
        }
    }
}
