import QtQuick
import Tallowen.Core
import Tallowen.Kit
import Tallowen.NowPlaying

// Stands in for the now-playing overlay: always in the tree, shown while the store says it is open.
// On its lyrics side it hosts the lyrics of the current song.
Rectangle {
    id: overlay
    objectName: "nowPlayingOverlay"
    readonly property bool fullyOpen: AppStore.nowPlayingOpen
    readonly property bool showsLyrics: visible && AppStore.lyricsOpen && AppStore.player && AppStore.player.hasCurrentTrack
    visible: AppStore.nowPlayingOpen
    color: "#2A2320"

    MouseArea { anchors.fill: parent }

    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.topMargin: overlay.showsLyrics ? 40 : (overlay.height - height) / 2
        text: qsTr("Now playing")
        Accessible.role: Accessible.Heading
        Accessible.name: text
        color: "#F2ECE3"
        font.pixelSize: 32
    }

    Item {
        objectName: "nowPlayingClose"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.margins: 24
        width: 36
        height: 36

        HoverScale {
            id: closePress
            anchors.fill: parent
            implicitWidth: 36
            implicitHeight: 36
            hoverScale: 1.1
            tappable: true
            onTapped: AppStore.closeNowPlaying()
            Accessible.name: qsTr("Close")

            PlayerBarGlyphPainter {
                anchors.centerIn: parent
                width: 22
                height: 22
                glyph: "close"
                colour: closePress.hovered ? "#FFFFFF" : "#B3FFFFFF"
            }
        }
    }

    Loader {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.topMargin: 110
        anchors.bottomMargin: 60
        width: Math.min(900, parent.width - 120)
        active: overlay.showsLyrics
        sourceComponent: LyricsPanel {
            track: AppStore.player.currentTrack
        }
    }
}
