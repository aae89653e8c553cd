import QtQuick
import Tallowen.Kit
import Tallowen.Release

// The name of a new or renamed folder: one field, focused as the dialog opens, at most 40
// characters. "Save" and Enter keep a name that is not blank once trimmed; a blank name keeps the
// dialog open.
Column {
    id: root

    property string title
    property string initialText
    property DialogAnswer answer: null
    property var dialog: null
    readonly property alias field: field

    function save() {
        const name = field.text.trim()
        if (name === "")
            return
        if (root.answer)
            root.answer.give(name)
        if (root.dialog)
            root.dialog.close()
    }

    objectName: "folderNameDialog"
    padding: 24
    spacing: 16

    Text {
        text: root.title
        textFormat: Text.PlainText
        font.pixelSize: 19
        font.weight: Font.ExtraBold
        color: "#292822"
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    DialogTextField {
        id: field
        objectName: "folderNameField"
        width: root.width - 2 * root.padding
        hint: "Folder name"
        text: root.initialText
        maximumLength: 40
        restingBorder: "#292822"
        onAccepted: root.save()
        // After the dialog itself has taken the focus as it opened.
        Component.onCompleted: Qt.callLater(() => field.input.forceActiveFocus()) // qmllint disable type
    }

    Row {
        anchors.right: parent.right
        anchors.rightMargin: root.padding
        spacing: 8

        QuietButton {
            text: "Cancel"
            onActivated: if (root.dialog) root.dialog.close()
        }
        AccentButton {
            objectName: "saveFolderName"
            text: "Save"
            onActivated: root.save()
        }
    }
}
