import QtQuick
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Release

// The card that asks the user to let Tallowen change their Spotify playlists, library or covers.
// "Allow" signs in again in the browser; meanwhile the card says to finish there. With
// `closeWhenGranted` it closes the dialog it is in once the permission is granted.
Rectangle {
    id: root

    property bool closeWhenGranted: false
    property bool needsLibrary: false
    property bool needsCoverUpload: false
    // The dialog it closes once granted.
    property var dialog: null
    readonly property alias state: state

    objectName: "permissionPrompt"
    implicitWidth: 340
    implicitHeight: row.implicitHeight + 32
    radius: 20
    color: "white"

    PermissionPromptState {
        id: state
        store: AppStore
        needsLibrary: root.needsLibrary
        needsCoverUpload: root.needsCoverUpload
        onGrantedChanged: root.closeIfGranted()
    }

    function closeIfGranted() {
        if (root.closeWhenGranted && state.granted)
            Qt.callLater(() => { if (root.dialog && root.visible) root.dialog.close() }) // qmllint disable type
    }
    Component.onCompleted: closeIfGranted()

    Row {
        id: row
        x: 16
        y: 16
        width: root.width - 32
        spacing: 14

        Rectangle {
            width: 42
            height: 42
            radius: 21
            color: "#E2AB56"
            anchors.verticalCenter: parent.verticalCenter
            KitIcon {
                anchors.centerIn: parent
                name: "edit-note"
                size: 24
                color: "white"
            }
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - 42 - 14 - action.width - 10 - 14
            spacing: 3
            Text {
                width: parent.width
                text: state.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 15
                font.weight: Font.ExtraBold
                color: "#292822"
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Text {
                width: parent.width
                text: state.line
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 13
                color: "#7E7A70"
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
        Item { width: 10 - parent.spacing; height: 1 }
        Item {
            id: action
            anchors.verticalCenter: parent.verticalCenter
            width: state.waiting ? 22 : allow.width
            height: state.waiting ? 22 : allow.height
            BusySpinner {
                visible: state.waiting
                anchors.centerIn: parent
                size: 22
                colour: "#E2AB56"
            }
            AccentButton {
                id: allow
                objectName: "allowPermission"
                visible: !state.waiting
                text: "Allow"
                pillHeight: 36
                onActivated: state.allow()
            }
        }
    }
}
