import QtQuick
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Browse
import Tallowen.Library

// One liked song: its number (or an equaliser while it plays), cover, title and artist, the
// playlist button, its length and the filled heart that unlikes it. A tap plays the liked list from
// here (or pauses and resumes the current song); a right click opens the song menu.
HoverScale {
    id: root

    required property int index
    required property track track
    required property LikedSongsPageState pageState

    // The current-song look follows the Player's song and state, and nothing else.
    readonly property bool current: KitTracks.playRevision >= 0 && KitTracks.isCurrent(track)
    readonly property bool playing: KitTracks.playRevision >= 0 && KitTracks.isPlaying(track)
    readonly property bool lite: KitEnvironment.quality === KitEnvironment.Lite

    function openMenuAt(x, y) {
        KitTracks.showTrackMenu(root, root.track, root.mapToGlobal(x, y), {})
    }

    // A row kept for reuse is out of sight and off the accessibility bus until it is handed a song.
    property bool pooled: false
    ListView.onPooled: pooled = true
    ListView.onReused: pooled = false
    visible: !pooled

    objectName: "likedSongRow"
    height: 72
    hoverScale: 1
    tappable: true
    focusRingRadius: 18
    onTapped: root.pageState.playFrom(root.index)

    // For screen readers a row of the list, named by the title; the heart, the playlist button and
    // the artist link stay reachable inside it.
    Accessible.role: Accessible.ListItem
    Accessible.name: root.track.title
    Accessible.description: root.track.artist
    Accessible.selected: root.current
    // The song menu from the keyboard: the menu key, or Shift+F10.
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Menu || (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier))) {
            root.openMenuAt(root.width / 2, root.height / 2)
            event.accepted = true
        }
    }

    // A faint shadow under the card; the lite mode draws none.
    TileShadow {
        anchors.fill: box
        visible: !root.lite
        blur: 10
        offsetY: 3
        boxRadius: 18
        strength: 0.04
    }
    Rectangle {
        id: box
        width: root.width
        height: root.height
        radius: 18
        color: Qt.rgba(1, 1, 1, root.hovered || root.current ? 0.95 : 0.78)
        Behavior on color { ColorAnimation { duration: 150 } }
    }

    Row {
        id: content
        x: 16
        width: root.width - 32
        height: root.height

        Item {
            objectName: "leadingSlot"
            width: 34
            height: parent.height

            KitIcon {
                objectName: "playingEqualiser"
                anchors.centerIn: parent
                visible: root.playing
                size: 20
                name: "equaliser"
                color: "#E2AB56"
            }
            Text {
                objectName: "rowNumber"
                anchors.centerIn: parent
                visible: !root.playing
                text: root.pageState.rowNumber(root.index)
                textFormat: Text.PlainText
                font.family: Themes.buildAppTheme().fontFamily
                font.pixelSize: 16
                font.weight: Font.Light
                color: root.hovered ? "#292822" : "#7E7A70"
            }
        }

        CoverArt {
            objectName: "rowCover"
            anchors.verticalCenter: parent.verticalCenter
            item: root.track
            size: 50
            cornerRadius: 11
        }
        Item { width: 14; height: 1 }

        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: content.width - x - trailing.width
            spacing: 2

            Text {
                objectName: "songTitle"
                width: parent.width
                text: root.track.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.family: Themes.buildAppTheme().fontFamily
                font.pixelSize: 14
                font.weight: Font.Bold
                color: root.current ? "#E2AB56" : "#292822"
            }
            ArtistNameLine {
                width: parent.width
                trackId: root.track.id
                artist: root.track.artist
                artistId: root.track.artistId
                source: root.track.source
            }
        }

        Row {
            id: trailing
            height: parent.height

            AddToPlaylistButton {
                id: addButton
                anchors.verticalCenter: parent.verticalCenter
                track: root.track
                iconSize: 20
            }
            Item { width: addButton.visible ? 16 : 0; height: 1 }
            Text {
                objectName: "songLength"
                anchors.verticalCenter: parent.verticalCenter
                text: Kit.formatTrackTime(root.track.duration) // qmllint disable type
                textFormat: Text.PlainText
                font.family: Themes.buildAppTheme().fontFamily
                font.pixelSize: 12
                color: "#7E7A70"
            }
            Item { width: 18; height: 1 }
            HoverScale {
                id: heart
                objectName: "unlikeButton"
                width: 20
                height: 20
                anchors.verticalCenter: parent.verticalCenter
                hoverScale: 1.15
                tappable: true
                // The toast shows from the list: this row leaves it at once.
                onTapped: root.pageState.unlike(root.index, root.ListView.view)
                Accessible.name: "Unlike"

                KitIcon {
                    anchors.centerIn: parent
                    size: 20
                    name: "heart"
                    color: "#DC8294"
                }
            }
        }
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: eventPoint => root.openMenuAt(eventPoint.position.x, eventPoint.position.y)
    }
}
