import QtQuick
import Qt5Compat.GraphicalEffects
import Tallowen.Core
import Tallowen.Kit

// The song menu, opened by `KitTracks.showTrackMenu` at a point of the window. A choice is carried
// out for the view that opened it; closing without one does nothing. From the keyboard the arrow
// keys (or Tab) move between the entries, Space, Return or Enter choose one and Escape closes.
Item {
    id: root

    property Item caller: null
    property track track
    property var onRemove: undefined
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
        const song = track
        const remove = onRemove
        close()
        KitTracks.choose(chosenFor, value, song, remove)
    }

    anchors.fill: parent
    z: 1100
    focus: true
    OverlayLayer.modal: true
    Keys.onEscapePressed: close()
    Keys.onDownPressed: moveFocus(true)
    Keys.onUpPressed: moveFocus(false)

    function moveFocus(forward) {
        const next = Kit.nextFocusWithin(menu, root.Window.activeFocusItem, forward)
        if (next)
            next.forceActiveFocus(Qt.TabFocusReason)
    }

    FocusTrap {}

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onPressed: root.close()
    }
    // A choice never also taps the row or tile under the menu.
    OverlayPressGuard {}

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
        objectName: "trackMenu"
        x: Math.max(0, Math.min(root.anchorX, root.width - width))
        y: Math.max(0, Math.min(root.anchorY, root.height - height))
        width: Math.max(220, column.implicitWidth)
        height: column.implicitHeight + 12
        radius: 16
        color: "#FBF6EC"
        border.color: Qt.rgba(1, 1, 1, 0.8)
        border.width: 1
        Accessible.role: Accessible.PopupMenu
        Accessible.name: root.track.title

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
                    sourceComponent: modelData.divider ? dividerComponent : entryComponent
                    Component {
                        id: dividerComponent
                        Item { height: modelData.height || 8 }
                    }
                    Component {
                        id: entryComponent
                        MenuEntryRow {
                            objectName: "menuEntry_" + modelData.value
                            entry: modelData
                            onChosen: value => root.choose(value)
                        }
                    }
                }
            }
        }
    }
}
