import QtQuick
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Browse
import Tallowen.Artist

// One of the artist's top songs: its place (an equaliser while it is the current song), cover,
// title and plays, the heart, the playlist button and the length. A tap plays the whole list from
// it, also when it is the current song; a right click opens the song's menu.
Item {
    id: root

    required property ArtistPageState page
    property track song
    // The song's place in the whole list of top songs.
    property int position: 0
    property color colour: "#E2AB56"

    readonly property bool current: AppStore.player.currentTrackId === song.id
    readonly property bool liked: KitTracks.likesRevision >= 0 && KitTracks.isLiked(song)
    readonly property bool hovered: press.hovered

    function openMenuAt(x, y) {
        KitTracks.showTrackMenu(root, root.song, root.mapToGlobal(x, y), {})
    }

    implicitWidth: 400
    implicitHeight: 70

    HoverScale {
        id: press
        objectName: "topSongTile"
        width: root.width
        height: 66
        hoverScale: 1
        tappable: true
        focusRingRadius: 16
        Accessible.role: Accessible.ListItem
        Accessible.name: root.song.title
        Accessible.description: root.current ? "Playing" : ArtistRules.songSubtitle(root.song)
        Accessible.selected: root.current
        onTapped: root.page.playTopTrack(root.position)
        Keys.onPressed: event => {
            if (event.key === Qt.Key_Menu || (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier))) {
                root.openMenuAt(press.width / 2, press.height / 2)
                event.accepted = true
            }
        }

        TileShadow {
            anchors.fill: face
            visible: press.hovered && !root.current
            blur: 12
            offsetY: 3
            boxRadius: face.radius
            strength: 0.05
        }
        Rectangle {
            id: face
            anchors.fill: parent
            radius: 16
            antialiasing: true
            color: root.current ? Qt.rgba(root.colour.r, root.colour.g, root.colour.b, 0.12)
                                : (press.hovered ? Qt.rgba(1, 1, 1, 0.78) : "transparent")
            Behavior on color { ColorAnimation { duration: 160 } }

            Row {
                x: 8
                width: face.width - 16
                height: face.height
                spacing: 0

                Item {
                    width: 26
                    height: parent.height
                    ArtistIcon {
                        anchors.centerIn: parent
                        visible: root.current
                        name: "equaliser"
                        size: 18
                        color: root.colour
                    }
                    Text {
                        objectName: "songPlace"
                        anchors.centerIn: parent
                        visible: !root.current
                        text: String(root.position + 1)
                        textFormat: Text.PlainText
                        font.family: Themes.buildAppTheme().fontFamily
                        font.pixelSize: 14
                        font.weight: Font.Bold
                        color: "#7E7A70"
                    }
                }
                Item { width: 10; height: 1 }
                Item {
                    width: 48
                    height: 48
                    anchors.verticalCenter: parent.verticalCenter
                    CoverArt {
                        item: root.song
                        size: 48
                        cornerRadius: 11
                    }
                    Rectangle {
                        anchors.fill: parent
                        radius: 11
                        color: Qt.rgba(0, 0, 0, 0.35)
                        opacity: press.hovered ? 1 : 0
                        Behavior on opacity { NumberAnimation { duration: 140 } }
                        ArtistIcon {
                            anchors.centerIn: parent
                            name: "play"
                            size: 26
                            color: "#FFFFFF"
                        }
                    }
                }
                Item { width: 14; height: 1 }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 26 - 10 - 48 - 14 - trailing.width
                    spacing: 2
                    Text {
                        objectName: "songTitle"
                        width: parent.width
                        text: root.song.title
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.family: Themes.buildAppTheme().fontFamily
                        font.pixelSize: 15
                        font.weight: Font.Bold
                        color: root.current ? Qt.tint(root.colour, Qt.rgba(41 / 255, 40 / 255, 34 / 255, 0.3)) : "#292822"
                    }
                    Text {
                        objectName: "songSubtitle"
                        width: parent.width
                        text: ArtistRules.songSubtitle(root.song)
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.family: Themes.buildAppTheme().fontFamily
                        font.pixelSize: 12
                        color: "#7E7A70"
                    }
                }
                Row {
                    id: trailing
                    height: parent.height
                    spacing: 0

                    HoverScale {
                        id: heart
                        objectName: "songLike"
                        anchors.verticalCenter: parent.verticalCenter
                        width: 18
                        height: 18
                        visible: press.hovered || root.liked
                        hoverScale: 1.15
                        tappable: visible
                        Accessible.name: "Like"
                        Accessible.checkable: true
                        Accessible.checked: root.liked
                        Accessible.onToggleAction: press()
                        onTapped: KitTracks.toggleLike(root.song)
                        ArtistIcon {
                            anchors.centerIn: parent
                            name: root.liked ? "heart" : "heart-outline"
                            size: 18
                            color: root.liked ? Qt.rgba(217 / 255, 112 / 255, 122 / 255, 1) : "#7E7A70"
                        }
                    }
                    Item { width: 10; height: 1 }
                    AddToPlaylistButton {
                        anchors.verticalCenter: parent.verticalCenter
                        track: root.song
                        shown: press.hovered
                        iconSize: 19
                    }
                    Item { width: 8; height: 1 }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 40
                        horizontalAlignment: Text.AlignRight
                        text: root.song.duration >= 1 ? Kit.formatTrackTime(root.song.duration) : "" // qmllint disable type
                        textFormat: Text.PlainText
                        font.family: Themes.buildAppTheme().fontFamily
                        font.pixelSize: 13
                        color: "#7E7A70"
                    }
                }
            }
        }
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: (eventPoint) => root.openMenuAt(eventPoint.position.x, eventPoint.position.y)
    }
}
