import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Release

// "Add to Playlist" for one song: the user's playlists they may change, searchable when there are
// more than six; a tap adds the song there. Without the permission to change playlists the prompt
// to allow it shows instead, and the list comes once it is granted.
Column {
    id: root

    property track track
    property var dialog: null
    readonly property string title: "Add to Playlist"
    readonly property alias adder: adder

    objectName: "addToPlaylistDialog"
    width: 400

    AddToPlaylistModel {
        id: adder
        store: AppStore
        track: root.track
        onCloseRequested: if (root.dialog) root.dialog.close()
    }

    Item {
        width: root.width
        height: header.height + 20 + 14

        Row {
            id: header
            x: 20
            y: 20
            width: root.width - 20 - 16
            spacing: 14

            Item {
                width: 52
                height: 52
                RectangularGlow {
                    anchors.fill: parent
                    anchors.topMargin: 5
                    anchors.bottomMargin: -5
                    glowRadius: 7
                    spread: 0
                    cornerRadius: 12 + glowRadius
                    readonly property color base: Kit.placeholderColorFor(root.track.id)
                    color: Qt.rgba(base.r, base.g, base.b, 0.35)
                }
                CoverArt {
                    item: root.track
                    size: 52
                    cornerRadius: 12
                }
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: header.width - 52 - 14 - 8 - 30 - 14
                spacing: 3
                Text {
                    text: root.title
                    textFormat: Text.PlainText
                    font.pixelSize: 17
                    font.weight: Font.ExtraBold
                    font.letterSpacing: -0.3
                    color: "#292822"
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Text {
                    width: parent.width
                    text: root.track.title + " \u00B7 " + root.track.artist
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: 13
                    color: "#7E7A70"
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
            DialogCloseButton {
                anchors.verticalCenter: parent.verticalCenter
                onTapped: if (root.dialog) root.dialog.close()
            }
        }
    }

    Item {
        visible: !adder.canEdit
        width: root.width
        height: visible ? prompt.height + 16 : 0
        PlaylistPermissionPrompt {
            id: prompt
            x: 16
            width: root.width - 32
        }
    }

    Item {
        visible: adder.canEdit && adder.showsSearch
        width: root.width
        height: visible ? 38 + 8 : 0
        Rectangle {
            x: 16
            width: root.width - 32
            height: 38
            radius: 19
            color: "white"
            KitIcon {
                id: searchIcon
                x: 12
                anchors.verticalCenter: parent.verticalCenter
                name: "search"
                size: 18
                color: "#7E7A70"
            }
            Text {
                anchors.fill: search
                verticalAlignment: Text.AlignVCenter
                visible: search.text === ""
                text: "Find a playlist"
                textFormat: Text.PlainText
                font.pixelSize: 14
                color: "#7E7A70"
                Accessible.ignored: true
            }
            TextInput {
                id: search
                objectName: "playlistSearch"
                anchors.left: searchIcon.right
                anchors.leftMargin: 8
                anchors.right: parent.right
                anchors.rightMargin: 14
                height: parent.height
                verticalAlignment: TextInput.AlignVCenter
                clip: true
                activeFocusOnTab: true
                font.pixelSize: 14
                color: "#292822"
                cursorDelegate: BlinkingCaret { colour: "#E2AB56" }
                selectByMouse: true
                Accessible.role: Accessible.EditableText
                Accessible.name: "Find a playlist"
                onTextChanged: adder.filter = text
            }
        }
    }

    Rectangle {
        visible: adder.canEdit
        width: root.width
        height: 1
        color: "#EADFD0"
    }

    Item {
        visible: adder.canEdit
        width: root.width
        height: visible ? (adder.rows.count > 0 ? Math.min(380, list.contentHeight + 16) : 64) : 0

        ListView {
            id: list
            objectName: "playlistRows"
            x: 8
            y: 8
            width: parent.width - 16
            height: parent.height - 16
            visible: adder.rows.count > 0
            clip: true
            spacing: 2
            model: adder.rows
            boundsBehavior: Flickable.StopAtBounds
            Accessible.role: Accessible.List
            Accessible.name: "Your playlists"
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded; Accessible.name: "Scroll your playlists" }
            delegate: AddToPlaylistRow {
                required property var model
                objectName: "playlist_" + model.playlistId
                width: ListView.view.width
                playlist: model.playlist
                rowState: model.rowState
                status: model.status
                statusKind: model.statusKind
                onActivated: adder.add(model.playlistId)
            }
        }
        Text {
            anchors.centerIn: parent
            visible: adder.rows.count === 0
            text: adder.emptyLine
            textFormat: Text.PlainText
            font.pixelSize: 13
            color: "#7E7A70"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
