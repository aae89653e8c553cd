import QtQuick
import Qt5Compat.GraphicalEffects
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Release

// The menu of a playlist or an album of the library, opened by `LibraryMenus` at a point of the
// window. A choice is carried out for the view that opened it; closing without one does nothing.
// From the keyboard the arrow keys (or Tab) move between the rows, Space, Return or Enter choose one
// and Escape closes.
Item {
    id: root

    property Item caller: null
    property collection item
    property bool album: false
    property var entries: []
    property real anchorX: 0
    property real anchorY: 0
    readonly property alias menu: menu

    signal closed()

    function close() {
        closed()
        destroy()
    }
    function choose(value) {
        const chosenFor = caller
        const chosen = item
        const isAlbum = album
        close()
        LibraryMenus.choose(chosenFor, value, chosen, isAlbum)
    }
    function moveFocus(forward) {
        const next = Kit.nextFocusWithin(menu, root.Window.activeFocusItem, forward)
        if (next)
            next.forceActiveFocus(Qt.TabFocusReason)
    }

    anchors.fill: parent
    z: 1100
    focus: true
    OverlayLayer.modal: true
    Keys.onEscapePressed: close()
    Keys.onDownPressed: moveFocus(true)
    Keys.onUpPressed: moveFocus(false)

    FocusTrap {}

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onPressed: root.close()
    }

    DropShadow {
        anchors.fill: menu
        source: menu
        radius: 12
        samples: 25
        verticalOffset: 4
        color: Qt.rgba(0.23, 0.16, 0.1, 0.2)
    }

    Rectangle {
        id: menu
        objectName: root.album ? "albumMenu" : "playlistMenu"
        x: Math.max(0, Math.min(root.anchorX, root.width - width))
        y: Math.max(0, Math.min(root.anchorY, root.height - height))
        width: Math.max(220, column.implicitWidth)
        height: column.implicitHeight + 12
        radius: 16
        color: "#FBF6EC"
        border.color: "#EADFD0"
        border.width: root.album ? 0 : 1
        Accessible.role: Accessible.PopupMenu
        Accessible.name: root.item.name

        MouseArea { anchors.fill: parent; acceptedButtons: Qt.AllButtons }

        Column {
            id: column
            y: 6
            width: parent.width

            Repeater {
                model: root.entries
                delegate: Loader {
                    required property var modelData
                    width: column.width
                    sourceComponent: modelData.divider ? dividerRow : root.album ? textRow : entryRow
                    Component {
                        id: dividerRow
                        Item { height: modelData.height || 8 }
                    }
                    Component {
                        id: entryRow
                        MenuEntryRow {
                            objectName: "menuEntry_" + modelData.value
                            entry: modelData
                            onChosen: value => root.choose(value)
                        }
                    }
                    Component {
                        id: textRow
                        Rectangle {
                            id: plain
                            objectName: "menuEntry_" + modelData.value
                            function choose() { root.choose(modelData.value) }
                            implicitWidth: plainLabel.implicitWidth + 32
                            height: 40
                            radius: 10
                            color: plainHover.hovered || activeFocus ? Qt.rgba(0.16, 0.16, 0.13, 0.06) : "transparent"
                            activeFocusOnTab: true
                            Accessible.role: Accessible.MenuItem
                            Accessible.name: plainLabel.text
                            Accessible.onPressAction: plain.choose()
                            PressKeys { onActivated: plain.choose() }
                            Text {
                                id: plainLabel
                                x: 16
                                anchors.verticalCenter: parent.verticalCenter
                                text: modelData.label
                                textFormat: Text.PlainText
                                font.pixelSize: 14
                                font.weight: Font.DemiBold
                                color: "#292822"
                            }
                            HoverHandler { id: plainHover; cursorShape: Qt.PointingHandCursor }
                            TapHandler { onTapped: plain.choose() }
                        }
                    }
                }
            }
        }
    }
}
