import QtQuick
import Tallowen.Core
import Tallowen.Kit

// The add-to-playlist dialog's content until the library screens bring the full one: the user's
// playlists; a click adds the song, and the dialog closes after a successful add.
Column {
    id: root

    property track track
    property AppDialog dialog: null
    readonly property string title: "Add to Playlist"

    width: 380
    padding: 24
    spacing: 10

    Text {
        text: root.title
        Accessible.role: Accessible.Heading
        Accessible.name: text
        font.pixelSize: 18
        font.weight: Font.Bold
        color: "#292822"
    }
    Text {
        width: root.width - 2 * root.padding
        text: root.track.title
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.pixelSize: 14
        color: "#6F6A5E"
    }
    Repeater {
        model: KitTracks.editablePlaylists()
        delegate: MenuEntryRow {
            required property collection modelData
            objectName: "playlist_" + modelData.id
            width: root.width - 2 * root.padding
            entry: Popups.menuEntry(modelData.id, "playlist-add", modelData.name)
            Accessible.role: Accessible.Button
            onChosen: value => {
                root.dialog.failure = ""
                KitTracks.addToPlaylist(root.dialog, value, root.track)
            }
        }
    }
    Text {
        objectName: "addFailure"
        width: root.width - 2 * root.padding
        visible: text.length > 0
        text: root.dialog ? root.dialog.failure : ""
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 13
        color: "#C9604F"
    }
}
