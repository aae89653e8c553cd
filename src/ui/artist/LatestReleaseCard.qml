import QtQuick
import Qt5Compat.GraphicalEffects
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Browse
import Tallowen.Artist

// "Latest release": the newest album or single (or the first playlist) as a tall card over its own
// blurred cover. A tap opens the release; the round button plays it, showing a ring while its songs
// load.
Column {
    id: root

    property collection release
    property color colour: "#E2AB56"
    readonly property bool busy: player.busy

    objectName: "latestReleaseCard"
    spacing: 0

    LatestReleasePlayer {
        id: player
        store: AppStore
    }

    ArtistSectionTitle {
        width: root.width
        title: "Latest release"
    }

    HoverScale {
        id: card
        width: root.width
        height: 336
        hoverScale: 1.015
        tappable: true
        focusRingRadius: 28
        Accessible.name: root.release.name
        Accessible.description: ArtistRules.latestSubtitle(root.release)
        onTapped: AppStore.openRelease(root.release, Kit.transitionOriginOf(card))

        RectangularGlow {
            anchors.fill: face
            anchors.topMargin: 12
            anchors.bottomMargin: -12
            glowRadius: card.hovered ? 17 : 11
            cornerRadius: face.radius + glowRadius
            color: Qt.rgba(root.colour.r, root.colour.g, root.colour.b, card.hovered ? 0.38 : 0.22)
            Behavior on glowRadius { NumberAnimation { duration: 220 } }
        }
        Rectangle {
            id: face
            anchors.fill: parent
            radius: 28
            color: root.colour
            antialiasing: true
            layer.enabled: true
            layer.effect: OpacityMask {
                maskSource: Rectangle { width: face.width; height: face.height; radius: 28 }
            }

            BlurredCoverThumbnail {
                anchors.fill: parent
                visible: root.release.artwork !== "" && KitEnvironment.quality !== KitEnvironment.Lite
                url: visible ? root.release.artwork : ""
                backgroundColour: root.colour
            }
            Rectangle {
                anchors.fill: parent
                gradient: Gradient {
                    GradientStop { position: 0.0; color: Qt.rgba(0, 0, 0, 0.18) }
                    GradientStop { position: 1.0; color: Qt.rgba(0, 0, 0, 0.62) }
                }
            }

            Item {
                anchors.fill: parent
                anchors.margins: 22

                Text {
                    id: label
                    objectName: "latestLabel"
                    text: ArtistRules.latestLabel(root.release)
                    textFormat: Text.PlainText
                    font.family: Themes.buildAppTheme().fontFamily
                    font.pixelSize: 11
                    font.weight: Font.Black
                    font.letterSpacing: 1.1
                    color: Qt.rgba(1, 1, 1, 0.85)
                }

                Item {
                    id: coverBox
                    y: label.height + 14
                    width: 156
                    height: 156
                    scale: card.hovered && !KitEnvironment.reduceMotion ? 1.04 : 1
                    Behavior on scale {
                        NumberAnimation { duration: 260; easing.type: Easing.Bezier; easing.bezierCurve: [0.175, 0.885, 0.32, 1.275, 1.0, 1.0] }
                    }
                    TileShadow {
                        anchors.fill: parent
                        blur: 24
                        offsetY: 10
                        boxRadius: 18
                        strength: 0.40
                    }
                    CoverArt {
                        item: ArtistRules.coverTrackOf(root.release)
                        size: 156
                        cornerRadius: 18
                        useLargeArt: true
                    }
                }

                Row {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    spacing: 12

                    Column {
                        anchors.bottom: parent.bottom
                        width: parent.width - playButton.width - 12
                        spacing: 4
                        Text {
                            objectName: "latestName"
                            width: parent.width
                            text: root.release.name
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            elide: Text.ElideRight
                            maximumLineCount: 2
                            font.family: Themes.buildAppTheme().fontFamily
                            font.pixelSize: 20
                            font.weight: Font.Black
                            font.letterSpacing: -0.3
                            color: "#FFFFFF"
                        }
                        Text {
                            objectName: "latestSubtitle"
                            width: parent.width
                            text: ArtistRules.latestSubtitle(root.release)
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font.family: Themes.buildAppTheme().fontFamily
                            font.pixelSize: 13
                            font.weight: Font.DemiBold
                            color: Qt.rgba(1, 1, 1, 0.78)
                        }
                    }

                    HoverScale {
                        id: playButton
                        objectName: "latestPlay"
                        anchors.bottom: parent.bottom
                        width: 50
                        height: 50
                        hoverScale: 1.12
                        tappable: !root.busy
                        Accessible.name: "Play " + root.release.name
                        Accessible.ignored: false
                        Accessible.description: root.busy ? "Loading" : ""
                        onTapped: player.play(root.release)

                        TileShadow {
                            anchors.fill: parent
                            blur: 14
                            offsetY: 5
                            boxRadius: 25
                            strength: 0.30
                        }
                        Rectangle {
                            anchors.fill: parent
                            radius: 25
                            color: "#FFFFFF"
                            antialiasing: true
                            ArtistIcon {
                                anchors.centerIn: parent
                                visible: !root.busy
                                name: "play"
                                size: 30
                                color: FeedRules.towardBlack(root.colour, 0.2)
                            }
                            BusySpinner {
                                anchors.centerIn: parent
                                visible: root.busy
                                size: 26
                                strokeWidth: 2.2
                                colour: root.colour
                            }
                        }
                    }
                }
            }
        }
    }
}
