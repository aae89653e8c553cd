import QtQuick
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Release

// "New playlist" or "Edit details": the cover tile, the name and the description, for a new
// playlist its visibility, and Create or Save.
Column {
    id: root

    property collection playlist
    property bool isNew: true
    property var dialog: null
    readonly property alias model: model
    readonly property string title: model.title

    objectName: "playlistEditor"
    padding: 24
    spacing: 0

    PlaylistEditorModel {
        id: model
        store: AppStore
        view: root
        playlist: root.playlist
        isNew: root.isNew
        onFinished: if (root.dialog) root.dialog.close()
    }

    Item {
        width: root.width - 2 * root.padding
        height: 30
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: model.title
            textFormat: Text.PlainText
            font.pixelSize: 19
            font.weight: Font.ExtraBold
            font.letterSpacing: -0.3
            color: "#292822"
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        DialogCloseButton {
            anchors.right: parent.right
            onTapped: if (root.dialog) root.dialog.close()
        }
    }
    Item { width: 1; height: 18 }
    Row {
        spacing: 16
        CoverChooser {
            colour: Kit.placeholderColorFor(model.colourKey)
            address: model.coverAddress
            picking: model.picking
            canDrop: model.hasChosenCover
            onChoose: model.chooseCover()
            onDrop: model.dropChosenCover()
        }
        Column {
            width: root.width - 2 * root.padding - 112 - 16
            spacing: 10
            DialogTextField {
                id: nameField
                objectName: "playlistName"
                width: parent.width
                hint: "Name"
                fontSize: 15
                fontWeight: Font.Bold
                maximumLength: 100
                text: model.name
                onTextChanged: model.name = text
                onAccepted: model.save()
            }
            DialogTextField {
                objectName: "playlistDescription"
                width: parent.width
                hint: "Description (optional)"
                fontSize: 14
                lines: 2
                maxLines: 3
                maximumLength: 300
                text: model.description
                onTextChanged: model.description = text
            }
        }
    }

    Item { width: 1; height: 14; visible: root.isNew }
    HoverScale {
        id: visibility
        objectName: "visibilityRow"
        visible: root.isNew
        width: root.width - 2 * root.padding
        height: 46
        hoverScale: 1.02
        tappable: true
        focusRingRadius: 14
        onTapped: model.isPublic = !model.isPublic
        Accessible.role: Accessible.CheckBox
        Accessible.name: "Shown on your Spotify profile"
        Accessible.description: model.isPublic ? "" : "Private: only you can see it"
        Accessible.checkable: true
        Accessible.checked: model.isPublic
        Accessible.onToggleAction: visibility.press()

        Rectangle {
            anchors.fill: parent
            radius: 14
            color: Qt.rgba(1, 1, 1, visibility.hovered ? 1 : 0.6)
        }
        KitIcon {
            id: visibilityIcon
            x: 14
            anchors.verticalCenter: parent.verticalCenter
            name: model.isPublic ? "globe" : "lock"
            size: 18
            color: model.isPublic ? "#E2AB56" : "#7E7A70"
        }
        Text {
            anchors.left: visibilityIcon.right
            anchors.leftMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            text: model.isPublic ? "Shown on your Spotify profile" : "Private: only you can see it"
            textFormat: Text.PlainText
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: "#292822"
        }
        Rectangle {
            id: switchTrack
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            width: 38
            height: 22
            radius: 11
            color: model.isPublic ? "#E2AB56" : "#D9D2C5"
            Behavior on color { ColorAnimation { duration: 160 } }
            Rectangle {
                width: 18
                height: 18
                radius: 9
                y: 2
                x: model.isPublic ? parent.width - width - 2 : 2
                color: "white"
                Behavior on x { NumberAnimation { duration: KitEnvironment.reduceMotion ? 1 : 160 } }
            }
        }
    }

    Item { width: 1; height: 12; visible: model.error !== "" }
    Text {
        objectName: "editorError"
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

    Item { width: 1; height: 18 }
    Row {
        anchors.right: parent.right
        anchors.rightMargin: root.padding
        spacing: 8
        QuietButton {
            text: "Cancel"
            onActivated: if (root.dialog) root.dialog.close()
        }
        AccentButton {
            objectName: "savePlaylist"
            text: model.saveLabel
            enabled: model.canSave || model.saving
            busy: model.saving
            onActivated: model.save()
        }
    }
}
