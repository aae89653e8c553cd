import QtQuick
import Tallowen.Core
import Tallowen.Kit

// A song in a list: number or play state, cover, title and artist, plays, length, the playlist
// buttons and the heart. A click plays the list from this row; a right click opens the song menu.
Item {
    id: root

    property track track
    property int index: 0
    // The list the row plays from: an array of tracks.
    property var queue: []
    property bool showCover: false
    property var onRemove: null

    // The heart follows the likes, the current-song look the Player's song and state; nothing else
    // makes a row read them again.
    readonly property bool current: KitTracks.playRevision >= 0 && KitTracks.isCurrent(track)
    readonly property bool playing: KitTracks.playRevision >= 0 && KitTracks.isPlaying(track)
    readonly property bool liked: KitTracks.likesRevision >= 0 && KitTracks.isLiked(track)
    readonly property bool canRemove: typeof onRemove === "function"
    readonly property bool hovered: rowPress.hovered
    readonly property alias leadingGlyph: leadingIcon.name
    readonly property bool showsNumber: !leadingIcon.visible

    function activate() { KitTracks.activate(track, queue, index) }

    implicitWidth: 600
    implicitHeight: box.height + 4

    // For screen readers a row of its list, named by the title; its press plays (or pauses) as a
    // click does, and the heart, the playlist buttons and the artist link stay reachable inside it.
    HoverScale {
        id: rowPress
        width: root.width
        height: box.height
        hoverScale: 1.005
        tappable: true
        focusRingRadius: 18
        onTapped: root.activate()
        Accessible.role: Accessible.ListItem
        Accessible.name: root.track.title
        Accessible.description: root.track.artist
        Accessible.selected: root.current
        // The song menu from the keyboard: the menu key, or Shift+F10.
        Keys.onPressed: event => {
            if (event.key === Qt.Key_Menu || (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier))) {
                root.openMenuAt(rowPress.width / 2, rowPress.height / 2)
                event.accepted = true
            }
        }

        Rectangle {
            id: box
            width: rowPress.width
            height: Math.max(root.showCover ? 42 : 0, textColumn.implicitHeight) + 14
            radius: 16
            color: Qt.rgba(1, 1, 1, rowPress.hovered || root.current ? 0.78 : 0.5)
            Behavior on color { ColorAnimation { duration: 140 } }

            Row {
                id: content
                x: 12
                width: box.width - 24
                height: box.height
                spacing: 0

                Item {
                    id: leading
                    objectName: "leadingSlot"
                    width: 30
                    height: parent.height

                    KitIcon {
                        id: leadingIcon
                        anchors.centerIn: parent
                        size: 20
                        color: "#E2AB56"
                        visible: rowPress.hovered || root.current
                        name: root.playing ? "pause" : (root.current ? "equaliser" : "play")
                    }
                    Text {
                        anchors.centerIn: parent
                        visible: !leadingIcon.visible
                        text: String(root.index + 1)
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                        color: "#8A8478"
                    }
                    TapHandler {
                        gesturePolicy: TapHandler.ReleaseWithinBounds
                        onTapped: root.activate()
                    }
                }

                Item { width: 10; height: 1 }

                CoverArt {
                    visible: root.showCover
                    anchors.verticalCenter: parent.verticalCenter
                    item: root.track
                    size: root.showCover ? 42 : 0
                    cornerRadius: 10
                }
                Item { width: root.showCover ? 12 : 0; height: 1 }

                Column {
                    id: textColumn
                    anchors.verticalCenter: parent.verticalCenter
                    width: content.width - x - trailing.width
                    spacing: 2

                    Text {
                        objectName: "trackTitle"
                        width: parent.width
                        text: root.track.title
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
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

                    Text {
                        objectName: "playsText"
                        visible: root.track.plays > 0 // qmllint disable type
                        width: visible ? 90 : 0
                        anchors.verticalCenter: parent.verticalCenter
                        text: Kit.abbreviatedCount(root.track.plays) + " plays" // qmllint disable type
                        font.pixelSize: 12
                        color: "#8A8478"
                    }
                    Text {
                        width: 46
                        anchors.verticalCenter: parent.verticalCenter
                        horizontalAlignment: Text.AlignRight
                        text: Kit.formatTrackTime(root.track.duration) // qmllint disable type
                        font.pixelSize: 12
                        color: "#8A8478"
                    }
                    Item { width: 10; height: 1 }

                    RemoveFromPlaylistButton {
                        objectName: "rowRemoveButton"
                        visible: root.canRemove
                        anchors.verticalCenter: parent.verticalCenter
                        shown: rowPress.hovered
                        onTap: root.onRemove
                    }
                    Item { width: root.canRemove ? 8 : 0; height: 1 }

                    AddToPlaylistButton {
                        objectName: "rowAddButton"
                        anchors.verticalCenter: parent.verticalCenter
                        track: root.track
                        iconSize: 19
                        onDark: false
                    }
                    Item { width: 10; height: 1 }

                    HoverScale {
                        id: heart
                        objectName: "likeButton"
                        width: 19
                        height: 19
                        anchors.verticalCenter: parent.verticalCenter
                        hoverScale: 1.15
                        tappable: true
                        onTapped: KitTracks.toggleLike(root.track)
                        Accessible.name: qsTr("Like")
                        Accessible.checkable: true
                        Accessible.checked: root.liked
                        Accessible.onToggleAction: press()

                        KitIcon {
                            anchors.centerIn: parent
                            size: 19
                            name: root.liked ? "heart" : "heart-outline"
                            color: root.liked ? "#DC8294" : "#8A8478"
                        }
                    }
                }
            }
        }
    }

    function openMenuAt(x, y) {
        KitTracks.showTrackMenu(root, root.track, root.mapToGlobal(x, y), { onRemove: root.onRemove })
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: (eventPoint) => root.openMenuAt(eventPoint.position.x, eventPoint.position.y)
    }
}
