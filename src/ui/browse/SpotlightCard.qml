import QtQuick
import Qt5Compat.GraphicalEffects
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Browse

// The big card at the head of a feed or of the search results: the cover with its record, the
// label, the title and artist, and a row of controls. A tap anywhere plays the page's list from
// the song (or pauses and resumes it); the heart likes, the plus adds to a playlist. A song that
// is not in the list leaves the card showing the list's first song.
FeedTrackTile {
    id: root

    property track track
    property string labelText

    readonly property int trackIndex: items ? items.indexOf(track) : -1
    readonly property bool liked: AppStore.likedCount >= 0 && hasSong && AppStore.isLiked(root.song)
    readonly property string pillText: playing ? "Pause" : (current ? "Resume" : "Play now")

    objectName: "spotlightCard"
    index: Math.max(0, trackIndex)
    hoverScale: 1.008
    focusRadius: 30
    height: hasSong ? 310 : 0

    RoundedFace {
        anchors.fill: parent
        radius: 30

        Rectangle {
            anchors.fill: parent
            color: root.accentColour
        }
        BlurredCoverThumbnail {
            objectName: "spotlightBackdrop"
            anchors.fill: parent
            visible: !root.lite && root.song.artwork !== ""
            url: visible ? root.song.artwork : ""
            backgroundColour: root.accentColour
            tintColour: Qt.rgba(0x18 / 255, 0x13 / 255, 0x18 / 255, 0.58)
        }

        Row {
            id: content
            x: 35
            y: 35
            width: parent.width - 70
            height: parent.height - 70
            spacing: 30

            Item {
                id: art
                width: 314
                height: 240
                anchors.verticalCenter: parent.verticalCenter

                VinylDisc {
                    x: root.hovered ? 86 : 50
                    y: 10
                    size: 220
                    labelColour: root.trackColour
                    Behavior on x {
                        enabled: !KitEnvironment.reduceMotion
                        OvershootAnimation { duration: 420 }
                    }
                }
                TileShadow {
                    width: 240
                    height: 240
                    boxRadius: 18
                    blur: 26
                    offsetY: 12
                    strength: 0.4
                }
                CoverArt {
                    objectName: "tileCover"
                    item: root.song
                    size: 240
                    cornerRadius: 18
                    useLargeArt: root.song.artworkLarge !== ""
                }
            }

            Column {
                id: details
                width: Math.max(0, content.width - art.width - content.spacing)
                anchors.verticalCenter: parent.verticalCenter

                Row {
                    width: parent.width
                    spacing: 12
                    TileText {
                        id: label
                        objectName: "spotlightLabel"
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(implicitWidth, details.width - (chip.visible ? chip.width + 12 : 0))
                        text: root.labelText
                        color: "#F2D59B"
                        font.pixelSize: 12
                        font.weight: Font.ExtraBold
                        font.letterSpacing: 2
                    }
                    LabelChip {
                        id: chip
                        visible: root.hasLabel
                        maximumWidth: details.width - 12 - Math.min(label.implicitWidth, details.width / 2)
                        text: root.song.label
                    }
                }
                Item { width: 1; height: 14 }
                TileText {
                    objectName: "tileTitle"
                    width: parent.width
                    text: root.title
                    maximumLineCount: 2
                    color: "#FFFFFF"
                    font.pixelSize: 40
                    font.weight: Font.ExtraBold
                    font.letterSpacing: -1
                    lineHeight: 1.1
                }
                Item { width: 1; height: 8 }
                TileArtist {
                    width: parent.width
                    song: root.song
                    color: "#ECE4D8"
                    font.pixelSize: 16
                    font.weight: Font.DemiBold
                }
                Item { width: 1; height: 22 }

                Row {
                    id: controls
                    width: parent.width
                    height: pill.height

                    Item {
                        id: pill
                        objectName: "playPill"
                        width: pillRow.width + 44
                        height: 52
                        Accessible.ignored: true

                        TileShadow {
                            anchors.fill: parent
                            boxRadius: 26
                            offsetY: 5
                            blur: root.hovered ? 20 : 12
                            strength: root.hovered ? 0.30 : 0.18
                            Behavior on blur { NumberAnimation { duration: 180 } }
                            Behavior on strength { NumberAnimation { duration: 180 } }
                        }
                        Rectangle {
                            anchors.fill: parent
                            radius: 26
                            color: "#FFFFFF"
                            antialiasing: true
                        }
                        Row {
                            id: pillRow
                            anchors.centerIn: parent
                            spacing: 8
                            TileGlyph {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 24
                                height: 24
                                glyph: root.playing ? "pause" : "play"
                                colour: "#1D1820"
                            }
                            TileText {
                                objectName: "playPillText"
                                anchors.verticalCenter: parent.verticalCenter
                                text: root.pillText
                                color: "#1D1820"
                                font.pixelSize: 15
                                font.weight: Font.ExtraBold
                            }
                        }
                    }

                    Item { width: 16; height: 1; visible: addButton.visible }
                    AddToPlaylistButton {
                        id: addButton
                        anchors.verticalCenter: parent.verticalCenter
                        track: root.song
                        iconSize: 26
                        onDark: true
                    }

                    Item { width: 14; height: 1 }
                    HoverTooltip {
                        id: heart
                        anchors.verticalCenter: parent.verticalCenter
                        width: 26
                        height: 26
                        message: root.liked ? "Remove from Liked" : "Like"

                        HoverScale {
                            objectName: "likeButton"
                            width: 26
                            height: 26
                            hoverScale: 1.15
                            tappable: true
                            onTapped: AppStore.toggleLike(root.song)
                            Accessible.role: Accessible.CheckBox
                            Accessible.name: "Like"
                            Accessible.checkable: true
                            Accessible.checked: root.liked
                            Accessible.onPressAction: AppStore.toggleLike(root.song)
                            Accessible.onToggleAction: AppStore.toggleLike(root.song)

                            KitIcon {
                                x: 0
                                y: 0
                                size: 26
                                name: root.liked ? "heart" : "heart-outline"
                                color: root.liked ? "#F08FA2" : "#FFFFFF"
                            }
                        }
                    }

                    Item { width: 18; height: 1; visible: time.visible }
                    TileText {
                        id: time
                        objectName: "tileTime"
                        visible: root.timeText !== ""
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.max(0, Math.min(implicitWidth, controls.width - x))
                        text: root.timeText
                        color: "#E0D6C8"
                        font.pixelSize: 13
                    }
                }
            }
        }
    }
}
