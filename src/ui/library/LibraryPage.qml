import QtQuick
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Library

// Your Library: the user's Spotify playlists and saved albums as a grid of covers, pinned ones
// first, with a search, a sort order, the kind chips and the local folders. The item menus and the
// folder-name dialogs are the library menus': the page asks for them through its signals, and the
// shell answers them.
Item {
    id: page

    readonly property alias state: library
    readonly property alias grid: grid

    // A tile's right click: the item's menu at the pointer (global coordinates).
    signal itemMenuRequested(collection item, point position)
    // "New folder": ask for a name; the folder of that name is made (unless it exists) and opened.
    signal newFolderRequested()
    // "Rename folder": ask for a new name for the open folder (`AppStore.renameFolder`).
    signal renameFolderRequested(string name)

    objectName: "libraryPage"

    LibraryPageState {
        id: library
        store: AppStore
    }

    function openSortMenu(button) {
        LibraryOverlays.showSortMenu(button, library.sortMenuEntries(), value => library.sortOrder = value)
    }

    Column {
        id: head
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.rightMargin: 36
        spacing: 0

        // The title row: a folder's name with its back arrow and actions, or "Your Library".
        Row {
            id: titleRow
            height: 44
            spacing: 10

            HoverScale {
                id: back
                objectName: "folderBack"
                visible: library.folderOpen
                anchors.verticalCenter: parent.verticalCenter
                width: 32
                height: 32
                hoverScale: 1.1
                tappable: visible
                onTapped: library.closeFolder()
                Accessible.name: "Back to Your Library"

                KitIcon {
                    anchors.centerIn: parent
                    size: 22
                    name: "arrow-back"
                    color: back.hovered ? "#292822" : "#7E7A70"
                }
            }
            Text {
                objectName: "libraryTitle"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, head.width - 200)
                text: library.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.family: Themes.buildAppTheme().fontFamily
                font.pixelSize: 30
                font.weight: 800
                color: "#292822"
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            LibraryIconButton {
                objectName: "renameFolderButton"
                visible: library.folderOpen
                anchors.verticalCenter: parent.verticalCenter
                icon: "edit"
                label: "Rename folder"
                onAction: page.renameFolderRequested(library.openFolder)
            }
            LibraryIconButton {
                objectName: "deleteFolderButton"
                visible: library.folderOpen
                anchors.verticalCenter: parent.verticalCenter
                icon: "delete"
                label: "Delete folder (its playlists stay)"
                onAction: library.deleteOpenFolder()
            }
        }
        Item { width: 1; height: 4 }
        Text {
            objectName: "libraryCountLine"
            text: library.countLine
            textFormat: Text.PlainText
            font.family: Themes.buildAppTheme().fontFamily
            font.pixelSize: 13
            color: "#7E7A70"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Item { width: 1; height: 16 }

        Row {
            width: head.width
            spacing: 10

            LibrarySearchField {
                id: search
                width: Math.min(420, head.width - sort.width - 10)
                text: library.searchText
                // Typed, pasted, cleared or set by a screen reader.
                onTextChanged: library.searchText = text
            }
            LibrarySortButton {
                id: sort
                objectName: "sortButton"
                label: library.sortLabel
                onAction: page.openSortMenu(sort)
            }
        }
        Item { width: 1; height: 14 }

        Flow {
            objectName: "libraryChips"
            width: head.width
            spacing: 8

            Repeater {
                model: library.kindChips
                delegate: LibraryChip {
                    required property var modelData
                    objectName: "kindChip_" + modelData.label
                    label: modelData.label
                    selected: library.kindFilter === modelData.kind && !library.folderOpen
                    onTapped: library.chooseKind(modelData.kind)
                    Accessible.role: Accessible.PageTab
                }
            }
            Repeater {
                model: library.folders
                delegate: LibraryChip {
                    required property string modelData
                    objectName: "folderChip_" + modelData
                    label: modelData
                    icon: "folder"
                    selected: library.openFolder === modelData
                    onTapped: library.toggleFolder(modelData)
                    Accessible.role: Accessible.PageTab
                }
            }
            LibraryChip {
                objectName: "newFolderChip"
                label: "New folder"
                icon: "create-folder"
                onTapped: page.newFolderRequested()
            }
        }
        Item { width: 1; height: 22 }
    }

    // The empty block's glyph, from the kit's icons by name.
    KitIcon {
        id: emptyGlyph
        visible: false
        name: library.emptyIcon
    }
    EmptyState {
        objectName: "libraryEmptyState"
        anchors.top: head.bottom
        anchors.left: head.left
        anchors.right: head.right
        visible: library.content !== "tiles"
        icon: emptyGlyph.text
        message: library.emptyMessage
    }

    GridView {
        id: grid
        objectName: "libraryGrid"
        anchors.top: head.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: 20
        clip: true
        // A tile (164 cover, 8, 18 name, 2, 16 subtitle) and the gaps: 16 across, 18 down.
        cellWidth: 164 + 16
        cellHeight: 208 + 18
        boundsBehavior: Flickable.StopAtBounds
        // Tiles that scroll out are kept and handed the items that scroll in.
        reuseItems: true
        model: library.tiles
        Accessible.role: Accessible.List
        Accessible.name: library.title

        // Room under the last row for the player bar.
        footer: Item { width: 1; height: 112 }

        delegate: LibraryTile {
            onMenuRequested: (item, position) => page.itemMenuRequested(item, position)
        }
    }
}
