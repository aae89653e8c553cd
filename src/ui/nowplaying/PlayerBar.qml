import QtQuick
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import Tallowen.Core
import Tallowen.Kit
import Tallowen.NowPlaying

// The floating bar at the bottom of the window: the spinning cover, the title and artist, the
// transport with the seek bar, and the buttons for lyrics, the sleep timer, the sound output, the
// volume, adding to a playlist and liking. It reads everything from the store and its Player.
Item {
    id: root

    property PlayerInterface player: AppStore.player
    // The names the now-playing overlay finds the bar and the disc by.
    readonly property string barKey: "player bar"
    readonly property string recordKey: "player record"
    readonly property Item recordItem: disc

    readonly property bool hasTrack: !!player && player.hasCurrentTrack
    // The current song; an empty track without one.
    readonly property track track: hasTrack ? player.currentTrack : noTrack
    readonly property int playState: player ? player.state : PlayState.Idle
    readonly property bool failed: playState === PlayState.Error
    // The heart follows the likes (likedCount notifies on every change of them).
    readonly property bool liked: AppStore.likedCount >= 0 && hasTrack && AppStore.isLiked(track)
    property track noTrack

    objectName: "playerBar"
    implicitWidth: 800
    implicitHeight: 68

    // The bar's soft shadow, 6 px down. A glow of its rounded shape draws with a shader built
    // into the toolkit; a blurred copy of the bar would build its blur shader when the app starts.
    RectangularGlow {
        anchors.fill: face
        anchors.topMargin: 6
        anchors.bottomMargin: -6
        glowRadius: 16
        spread: 0
        cornerRadius: face.radius + glowRadius
        color: "#33805A2A"
    }

    Rectangle {
        id: face
        objectName: "playerBarFace"
        anchors.fill: parent
        radius: 34
        color: "#FCF9F4"
        border.width: 1
        border.color: "#EDE2D2"
    }

    Item {
        anchors.fill: parent
        clip: true

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 10
            anchors.rightMargin: 14
            spacing: 0

            SpinningCoverDisc {
                id: disc
                Layout.alignment: Qt.AlignVCenter
                Layout.preferredWidth: 48
                Layout.preferredHeight: 48
                track: root.track
                key: root.recordKey
                spin: root.playState === PlayState.Playing && KitEnvironment.quality === KitEnvironment.Full && !AppStore.reduceMotion

                MouseArea {
                    id: discPress
                    objectName: "nowPlayingButton"
                    anchors.fill: parent
                    cursorShape: root.hasTrack ? Qt.PointingHandCursor : Qt.ArrowCursor
                    onClicked: AppStore.openNowPlaying()
                    // With a song, the way into the now-playing view for the keyboard and screen
                    // readers too.
                    activeFocusOnTab: root.hasTrack
                    Accessible.role: Accessible.Button
                    Accessible.name: qsTr("Now playing")
                    Accessible.description: root.track.title
                    Accessible.ignored: !root.hasTrack
                    Accessible.onPressAction: AppStore.openNowPlaying()

                    PressKeys {
                        enabled: root.hasTrack
                        onActivated: AppStore.openNowPlaying()
                    }
                    FocusRing {}
                }
            }

            Item { Layout.preferredWidth: 12 }

            // The title block gives up its width first when the bar is narrow.
            Item {
                objectName: "titleBlock"
                Layout.fillWidth: true
                Layout.minimumWidth: 0
                Layout.preferredHeight: titles.height
                Layout.alignment: Qt.AlignVCenter

                MouseArea {
                    anchors.fill: parent
                    onClicked: AppStore.openNowPlaying()
                }

                Column {
                    id: titles
                    width: parent.width
                    spacing: 2

                    Text {
                        objectName: "barTitle"
                        width: parent.width
                        text: root.hasTrack ? root.track.title : "Pick a song to play"
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: "#292822"
                        font.pixelSize: 14
                        font.weight: Font.Bold
                        font.letterSpacing: -0.1
                    }

                    Text {
                        objectName: "barMessage"
                        visible: root.failed || !root.hasTrack
                        width: parent.width
                        text: root.failed ? root.player.message : "Your next favourite is waiting"
                        Accessible.role: root.failed ? Accessible.AlertMessage : Accessible.StaticText
                        Accessible.name: text
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: root.failed ? "#D6453D" : "#8A8478"
                        font.pixelSize: 12
                    }

                    ArtistNameLine {
                        objectName: "barArtist"
                        visible: !root.failed && root.hasTrack
                        width: parent.width
                        trackId: root.track.id
                        artist: root.track.artist
                        artistId: root.track.artistId
                        source: root.track.source
                        color: "#8A8478"
                        font.pixelSize: 12
                    }
                }
            }

            Item { Layout.preferredWidth: 12 }

            Column {
                objectName: "transport"
                Layout.preferredWidth: 330
                Layout.minimumWidth: 330
                Layout.alignment: Qt.AlignVCenter
                spacing: 1

                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 10

                    PlayerBarButton {
                        id: previous
                        objectName: "previousButton"
                        anchors.verticalCenter: parent.verticalCenter
                        width: 31
                        height: 31
                        hoverScale: 1.08
                        onAction: if (root.player) root.player.previous()
                        Accessible.name: qsTr("Previous")
                        PlayerBarIcon { glyph: "skip-back"; colour: previous.tone }
                    }

                    PlayPauseButton {
                        anchors.verticalCenter: parent.verticalCenter
                        player: root.player
                    }

                    PlayerBarButton {
                        id: next
                        objectName: "nextButton"
                        anchors.verticalCenter: parent.verticalCenter
                        width: 31
                        height: 31
                        hoverScale: 1.08
                        onAction: if (root.player) root.player.next()
                        Accessible.name: qsTr("Next")
                        PlayerBarIcon { glyph: "skip-forward"; colour: next.tone }
                    }
                }

                SeekBar {
                    width: parent.width
                    player: root.player
                }
            }

            // The gaps stay when the control between them is absent.
            Item { Layout.preferredWidth: 12 }

            HoverTooltip {
                id: lyricsTip
                objectName: "lyricsButton"
                visible: root.hasTrack
                Layout.preferredWidth: 28
                Layout.preferredHeight: 28
                Layout.alignment: Qt.AlignVCenter
                message: "Lyrics"

                PlayerBarButton {
                    id: lyrics
                    anchors.fill: parent
                    hoverScale: 1.15
                    onAction: {
                        AppStore.lyricsOpen = true
                        AppStore.openNowPlaying()
                    }
                    Accessible.name: lyricsTip.message
                    PlayerBarGlyphPainter {
                        anchors.centerIn: parent
                        width: 20
                        height: 20
                        glyph: "lyrics"
                        colour: lyrics.tone
                    }
                }
            }

            Item { Layout.preferredWidth: 10 }

            SleepTimerButton {
                Layout.alignment: Qt.AlignVCenter
                Layout.preferredWidth: width
                player: root.player
            }

            Item { Layout.preferredWidth: 10 }

            PlayOnButton {
                Layout.alignment: Qt.AlignVCenter
                Layout.preferredWidth: implicitWidth
                Layout.preferredHeight: implicitHeight
                player: root.player
                iconSize: 20
            }

            Item { Layout.preferredWidth: 10 }

            VolumeSlider {
                Layout.alignment: Qt.AlignVCenter
                player: root.player
            }

            Item { Layout.preferredWidth: 6 }

            HoverTooltip {
                id: addTip
                objectName: "addToPlaylistButton"
                visible: root.hasTrack && KitEnvironment.spotifyConnected
                Layout.preferredWidth: 28
                Layout.preferredHeight: 28
                Layout.alignment: Qt.AlignVCenter
                message: "Add to Playlist"

                PlayerBarButton {
                    id: addToPlaylist
                    anchors.fill: parent
                    hoverScale: 1.15
                    onAction: KitTracks.showAddToPlaylistDialog(root, root.track)
                    Accessible.name: addTip.message
                    PlayerBarGlyphPainter {
                        anchors.centerIn: parent
                        width: 21
                        height: 21
                        glyph: "add-circle"
                        colour: addToPlaylist.tone
                    }
                }
            }

            Item { Layout.preferredWidth: 6 }

            Item {
                objectName: "likeSlot"
                Layout.preferredWidth: 28
                Layout.preferredHeight: 28
                Layout.alignment: Qt.AlignVCenter

                PlayerLikeButton {
                    anchors.centerIn: parent
                    visible: root.hasTrack
                    liked: root.liked
                    onTapped: AppStore.toggleLike(root.track)
                }
            }
        }
    }
}
