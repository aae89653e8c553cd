import QtQuick
import QtQuick.Layouts
import Tallowen.Kit

// Every kit component on every theme's ground, for review and screen tests.
Rectangle {
    id: root

    color: "#16130f"
    readonly property var look: Themes.buildAppTheme()
    readonly property var themes: Themes.selectableThemes.concat([Themes.privateSessionTheme]) // qmllint disable type

    LoopAnimation {
        id: waveLoop
        period: 1600
        running: true
    }

    LoopAnimation {
        id: vinylLoop
        period: 1800
        smooth: true
        running: true
    }

    AutofocusHost {
        anchors.fill: parent

        Flickable {
            id: flick
            anchors.fill: parent
            contentWidth: width
            contentHeight: sections.implicitHeight + 48
            clip: true

            Column {
                id: sections
                x: 24
                y: 24
                width: flick.width - 48
                spacing: 24

                Repeater {
                    model: root.themes

                    delegate: Rectangle {
                        id: section
                        required property var modelData
                        readonly property var theme: modelData
                        objectName: "section-" + theme.id
                        width: sections.width
                        height: content.implicitHeight + 48
                        radius: 24
                        color: theme.baseColour
                        clip: true

                        // The theme's colour fields, as soft discs along the top.
                        Repeater {
                            model: section.theme.palette
                            delegate: Rectangle {
                                required property color modelData
                                required property int index
                                x: section.width * (0.1 + 0.2 * index) - width / 2
                                y: -height * 0.55
                                width: 320
                                height: 320
                                radius: 160
                                color: modelData
                                opacity: 0.7
                            }
                        }

                        ColumnLayout {
                            id: content
                            x: 24
                            y: 24
                            width: section.width - 48
                            spacing: 18

                            PageHeader {
                                Layout.fillWidth: true
                                title: section.theme.name + "  (" + section.theme.id + (section.theme.ribbons ? ", ribbons" : "") + ")"
                                HoverTooltip {
                                    message: "Show the theme's id"
                                    width: 32
                                    height: 32
                                    HoverScale {
                                        id: themeButton
                                        anchors.fill: parent
                                        hoverScale: 1.15
                                        tappable: true
                                        onTapped: console.log("theme", section.theme.id)
                                        Accessible.name: "Show the theme's id"
                                        Rectangle {
                                            anchors.fill: parent
                                            radius: 16
                                            color: themeButton.hovered ? "#292822" : "#7E7A70"
                                        }
                                    }
                                }
                            }

                            Flow {
                                Layout.fillWidth: true
                                spacing: 20

                                LogoMark { size: 64 }
                                UserAvatar { objectName: "avatar"; size: 56; userName: "ada lovelace" }
                                UserAvatar { size: 56; showRing: true; userName: "\u00c9lodie" }
                                UserAvatar { size: 56; userName: "   " }
                                PlayBadge { objectName: "playBadge"; size: 40; colour: "#E2AB56" }
                                PlayBadge { size: 40; colour: "#7CA5BF" }
                                VinylGlyphPainter {
                                    width: 64
                                    height: 64
                                    rotation: vinylLoop.phase * 360
                                    labelColour: Kit.placeholderColorFor(section.theme.id)
                                }
                                Rectangle {
                                    width: 46 + 16
                                    height: 26
                                    radius: 13
                                    color: "white"
                                    SidebarWavePainter {
                                        anchors.centerIn: parent
                                        width: 46
                                        height: 10
                                        phase: waveLoop.phase
                                        amplitude: 1
                                    }
                                }
                                RestoreWindowGlyphPainter { width: 14; height: 14 }
                                RestoreWindowGlyphPainter { width: 14; height: 14; colour: "#E8896F" }
                                // The theme's tile of the page-background setting.
                                AmbientBackground {
                                    objectName: "themePreview"
                                    width: 104
                                    height: 66
                                    theme: section.theme
                                    intensity: 0.5
                                }
                                CoverArt {
                                    size: 56
                                    cornerRadius: 10
                                    item: ({id: section.theme.id, artwork: "", artworkLarge: ""})
                                }
                                GlassPanel {
                                    width: 120
                                    height: 56
                                    cornerRadius: 18
                                    frosted: false
                                    fillOpacity: 0.6
                                }
                            }

                            Row {
                                spacing: 16

                                Repeater {
                                    model: [SectionArtPainter.Card, SectionArtPainter.Tile]
                                    delegate: HoverScale {
                                        id: card
                                        required property int modelData
                                        width: modelData === SectionArtPainter.Card ? 360 : 200
                                        height: modelData === SectionArtPainter.Card ? 140 : 200
                                        hoverScale: 1.02
                                        tappable: true
                                        focusRingRadius: 22
                                        Accessible.name: modelData === SectionArtPainter.Card ? "Song card" : "Song tile"
                                        Rectangle {
                                            anchors.fill: parent
                                            radius: 20
                                            color: "#2B2520"
                                            clip: true
                                            SectionArtPainter {
                                                anchors.fill: parent
                                                seed: Kit.artSeed(section.theme.id) // qmllint disable type
                                                shape: card.modelData
                                                intensity: card.hovered ? 1 : 0
                                                Behavior on intensity { NumberAnimation { duration: 240 } }
                                            }
                                        }
                                    }
                                }
                            }

                            Column {
                                Layout.fillWidth: true
                                spacing: 6

                                Repeater {
                                    model: [
                                        { title: "Song (feat. A)", artist: "Linked artist", artistId: "a1", source: "audius", secs: 187, plays: 9999 },
                                        { title: "Song [with B & C]", artist: "Spotify artist", artistId: "s1", source: "spotify", secs: 65, plays: 999999 },
                                        { title: "Song (Remix)", artist: "No artist page", artistId: "", source: "audius", secs: 3600, plays: 12345 }
                                    ]
                                    delegate: StaggeredEntrance {
                                        id: row
                                        required property var modelData
                                        required property int index
                                        width: 460
                                        height: 44
                                        HoverScale {
                                            id: rowPress
                                            anchors.fill: parent
                                            hoverScale: 1.005
                                            tappable: true
                                            focusRingRadius: 14
                                            Accessible.role: Accessible.ListItem
                                            Accessible.name: Kit.stripFeaturing(row.modelData.title)
                                            Rectangle {
                                                anchors.fill: parent
                                                radius: 12
                                                color: rowPress.hovered ? "#CCFFFFFF" : "#80FFFFFF"
                                                Column {
                                                    x: 12
                                                    anchors.verticalCenter: parent.verticalCenter
                                                    Text {
                                                        text: Kit.stripFeaturing(row.modelData.title)
                                                        textFormat: Text.PlainText
                                                        color: "#292822"
                                                        font.family: root.look.fontFamily
                                                        font.pixelSize: 13
                                                        font.weight: 600
                                                    }
                                                    ArtistNameLine {
                                                        trackId: row.modelData.title
                                                        artist: row.modelData.artist
                                                        artistId: row.modelData.artistId
                                                        source: row.modelData.source
                                                    }
                                                }
                                                Text {
                                                    anchors.right: parent.right
                                                    anchors.rightMargin: 12
                                                    anchors.verticalCenter: parent.verticalCenter
                                                    text: Kit.formatTrackTime(row.modelData.secs) + "  \u00b7  "
                                                          + Kit.abbreviatedCount(row.modelData.plays) + " plays"
                                                    textFormat: Text.PlainText
                                                    color: "#7E7A70"
                                                    font.family: root.look.fontFamily
                                                    font.pixelSize: 12
                                                }
                                            }
                                        }
                                    }
                                }
                            }

                            EmptyState {
                                Layout.fillWidth: true
                                message: "Nothing here yet. Songs you like show up in this list."
                                Rectangle {
                                    width: 120
                                    height: 32
                                    radius: 16
                                    color: root.look.primary
                                    Text {
                                        anchors.centerIn: parent
                                        text: "Explore"
                                        color: root.look.onPrimary
                                        font.family: root.look.fontFamily
                                        font.weight: 700
                                    }
                                }
                            }

                            // The toolkit colour scheme grown from the seed.
                            Row {
                                spacing: 6
                                Repeater {
                                    model: [root.look.primary, root.look.primaryContainer, root.look.secondary,
                                            root.look.secondaryContainer, root.look.tertiary, root.look.tertiaryContainer,
                                            root.look.surface, root.look.surfaceVariant, root.look.outline, root.look.error]
                                    delegate: Rectangle {
                                        required property color modelData
                                        width: 28
                                        height: 28
                                        radius: 8
                                        color: modelData
                                        border.color: "#22000000"
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
