import QtQuick
import Tallowen.Core
import Tallowen.Kit
import Tallowen.NowPlaying

// The middle column of the overlay: the big title, the artist link, the pills (where it plays,
// label, genre, plays, length), the waveform seek bar, the transport row and the volume row.
// Only as tall as its content.
Column {
    id: root

    property track track
    property color accent: "#F2D8A7"
    property real windowHeight: 860
    property PlayerInterface player: AppStore.player
    readonly property bool liked: AppStore.likedCount >= 0 && AppStore.isLiked(track)
    readonly property real gap: width >= 320 ? 26 : 16

    NowPlayingPills {
        id: pillList
        player: root.player
        track: root.track
    }

    objectName: "nowPlayingControls"
    spacing: 0

    Item {
        id: titleBox
        width: root.width
        height: titleText.height

        Text {
            id: titleText
            objectName: "nowPlayingTitle"
            width: root.width
            text: root.track.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            maximumLineCount: 2
            lineHeight: 1.05
            color: "#FFFFFF"
            font.pixelSize: Math.max(34, Math.min(54, 0.052 * root.windowHeight))
            font.weight: Font.Black
            font.letterSpacing: -1.4
            Accessible.role: Accessible.Heading
            Accessible.name: text

            // A new song's title fades in over the old one.
            property string shownId: root.track.id
            property string lastTitle
            onShownIdChanged: {
                fadeOld.text = lastTitle
                lastTitle = root.track.title
                titleFade.restart()
            }
            Component.onCompleted: lastTitle = root.track.title
        }

        Text {
            id: fadeOld
            width: titleText.width
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            maximumLineCount: 2
            lineHeight: 1.05
            color: "#FFFFFF"
            font: titleText.font
            opacity: 0
            Accessible.ignored: true
        }

        ParallelAnimation {
            id: titleFade
            NumberAnimation { target: titleText; property: "opacity"; from: 0; to: 1; duration: KitEnvironment.reduceMotion ? 1 : 350; easing.type: Easing.InOutQuad }
            NumberAnimation { target: fadeOld; property: "opacity"; from: 1; to: 0; duration: KitEnvironment.reduceMotion ? 1 : 350; easing.type: Easing.InOutQuad }
        }
    }

    Item { width: 1; height: 10 }

    NowPlayingArtistLink {
        width: root.width
        track: root.track
        color: root.accent
    }

    Item { width: 1; height: 16; visible: pillList.pills.length > 0 }

    Flow {
        objectName: "nowPlayingPills"
        width: root.width
        spacing: 8
        visible: pillList.pills.length > 0

        Repeater {
            model: pillList.pills
            delegate: Rectangle {
                required property string modelData
                width: pillText.implicitWidth + 24
                height: pillText.implicitHeight + 12
                radius: 20
                color: "#1FFFFFFF"
                border.width: 1
                border.color: "#29FFFFFF"
                Text {
                    id: pillText
                    anchors.centerIn: parent
                    text: modelData
                    textFormat: Text.PlainText
                    color: "#E6FFFFFF"
                    font.pixelSize: 12
                    font.weight: Font.Bold
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
        }
    }

    Item { width: 1; height: 0.05 * root.windowHeight }

    LargeSeekBar {
        width: root.width
        player: root.player
        track: root.track
        accent: root.accent
    }

    Item { width: 1; height: 0.035 * root.windowHeight }

    Item {
        objectName: "transportRow"
        width: root.width
        height: 84

        RoundIconButton {
            objectName: "nowPlayingLike"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            size: 46
            glyph: root.liked ? "heart-filled" : "heart"
            label: root.liked ? "Unlike" : "Like"
            colour: root.liked ? "#FF8FA8" : "#FFFFFF"
            onAction: AppStore.toggleLike(root.track)
        }

        Row {
            anchors.centerIn: parent
            spacing: root.gap

            HoverIconButton {
                objectName: "nowPlayingPrevious"
                anchors.verticalCenter: parent.verticalCenter
                width: 46
                height: 46
                hoverScale: 1.08
                label: "Previous"
                onAction: if (root.player) root.player.previous()
                PlayerBarGlyphPainter { anchors.fill: parent; glyph: "skip-back"; colour: "#FFFFFF" }
            }

            LargePlayPauseButton {
                anchors.verticalCenter: parent.verticalCenter
                player: root.player
                accent: root.accent
            }

            HoverIconButton {
                objectName: "nowPlayingNext"
                anchors.verticalCenter: parent.verticalCenter
                width: 46
                height: 46
                hoverScale: 1.08
                label: "Next"
                onAction: if (root.player) root.player.next()
                PlayerBarGlyphPainter { anchors.fill: parent; glyph: "skip-forward"; colour: "#FFFFFF" }
            }
        }

        RoundIconButton {
            objectName: "nowPlayingAddToPlaylist"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: KitEnvironment.spotifyConnected
            size: 46
            glyph: "playlist-add"
            label: "Add to Playlist"
            onAction: KitTracks.showAddToPlaylistDialog(root, root.track)
        }
    }

    Item { width: 1; height: 0.035 * root.windowHeight }

    LargeVolumeSlider {
        width: root.width
        player: root.player
        accent: root.accent
    }
}
