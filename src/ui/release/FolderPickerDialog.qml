import QtQuick
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Release

// "Move “<name>”": the library's folders to move an item into, a new folder, or none. The choice
// goes to `answer`; the step that opened the picker carries it out once the picker has closed.
Column {
    id: root

    property collection item
    property string currentFolder
    property bool inFolder: false
    property DialogAnswer answer: null
    property var dialog: null
    readonly property string title: "Move \u201C" + item.name + "\u201D"

    function pick(name) {
        if (root.answer)
            root.answer.give(name)
        if (root.dialog)
            root.dialog.close()
    }

    objectName: "folderPicker"
    padding: 22
    spacing: 4

    Text {
        width: root.width - 2 * root.padding
        bottomPadding: 10
        text: root.title
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        font.pixelSize: 17
        font.weight: Font.ExtraBold
        color: "#292822"
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    Repeater {
        model: AppStore.folderNames
        delegate: FolderPickerRow {
            required property string modelData
            readonly property bool isCurrent: root.inFolder && modelData === root.currentFolder
            objectName: "folderChoice_" + modelData
            width: root.width - 2 * root.padding
            icon: isCurrent ? "folder" : "folder-open"
            iconColour: isCurrent ? "#E2AB56" : "#292822"
            label: modelData
            current: isCurrent
            onActivated: root.pick(modelData)
        }
    }

    FolderPickerRow {
        objectName: "newFolderChoice"
        width: root.width - 2 * root.padding
        icon: "create-folder"
        label: "New folder\u2026"
        onActivated: {
            if (root.answer)
                root.answer.askForNewFolder()
            if (root.dialog)
                root.dialog.close()
        }
    }

    FolderPickerRow {
        objectName: "noFolderChoice"
        visible: root.inFolder
        width: root.width - 2 * root.padding
        icon: "folder-off"
        iconColour: "#7E7A70"
        labelColour: "#7E7A70"
        label: "Not in a folder"
        onActivated: root.pick("")
    }
}
