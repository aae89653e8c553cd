import QtQuick
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Release

// Confirms deleting the user's own playlist, or taking someone else's out of the library.
Column {
    id: root

    property collection playlist
    property var dialog: null
    readonly property alias model: model
    readonly property string title: model.title

    objectName: "removePlaylistDialog"
    padding: 26
    spacing: 0

    RemovePlaylistModel {
        id: model
        store: AppStore
        playlist: root.playlist
        onFinished: if (root.dialog) root.dialog.close()
    }

    Rectangle {
        width: 46
        height: 46
        radius: 23
        color: Qt.rgba(0xC0 / 255, 0x50 / 255, 0x4D / 255, 0.12)
        KitIcon {
            anchors.centerIn: parent
            name: model.deleteMode ? "delete" : "remove-circle"
            size: 24
            color: "#C0504D"
        }
    }
    Item { width: 1; height: 14 }
    Text {
        width: root.width - 2 * root.padding
        text: model.title
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 18
        font.weight: Font.ExtraBold
        font.letterSpacing: -0.3
        color: "#292822"
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    Item { width: 1; height: 6 }
    Text {
        width: root.width - 2 * root.padding
        text: model.explanation
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        lineHeight: 1.4
        font.pixelSize: 13
        color: "#7E7A70"
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    Item { width: 1; height: 10; visible: model.error !== "" }
    Text {
        objectName: "removeError"
        width: root.width - 2 * root.padding
        visible: model.error !== ""
        text: model.error
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 13
        font.weight: Font.DemiBold
        color: "#C0504D"
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
    }
    Item { width: 1; height: 20 }
    Row {
        anchors.right: parent.right
        anchors.rightMargin: root.padding
        spacing: 8

        QuietButton {
            text: "Cancel"
            onActivated: if (root.dialog) root.dialog.close()
        }
        AccentButton {
            objectName: "confirmRemoval"
            text: model.confirmLabel
            colour: "#C9604F"
            busy: model.busy
            onActivated: model.confirm()
        }
    }
}
