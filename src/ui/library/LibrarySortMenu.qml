import QtQuick
import Qt5Compat.GraphicalEffects
import Tallowen.Kit

// The sort menu under the sort button, opened by `LibraryOverlays.showSortMenu`: "Recent",
// "Name (A–Z)" and "Creator", the current one marked. A choice goes to `onChosen`; closing
// without one changes nothing. The arrow keys (or Tab) move between the orders, Space,
// Return or Enter choose one and Escape closes.
Item {
    id: root

    property var entries: []
    // Called with the chosen value.
    property var onChosen: null
    // Where its right edge and its top go, in the layer's coordinates.
    property real anchorRight: 0
    property real anchorY: 0

    signal closed()

    function close() {
        closed()
        destroy()
    }
    function choose(value) {
        const tell = onChosen
        close()
        if (typeof tell === "function")
            tell(value)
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
    // A choice never also taps the tile under the menu.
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
        objectName: "librarySortMenu"
        x: Math.max(0, Math.min(root.anchorRight - width, root.width - width))
        y: Math.max(0, Math.min(root.anchorY, root.height - height))
        width: 200
        height: column.implicitHeight + 12
        radius: 16
        color: "#FBF6EC"
        border.color: Qt.rgba(1, 1, 1, 0.8)
        border.width: 1
        Accessible.role: Accessible.PopupMenu
        Accessible.name: "Sort"

        MouseArea { anchors.fill: parent; acceptedButtons: Qt.AllButtons }

        Column {
            id: column
            y: 6
            width: parent.width

            Repeater {
                model: root.entries
                delegate: Rectangle {
                    id: entry
                    required property var modelData
                    objectName: "sortEntry_" + modelData.value
                    width: column.width
                    height: 40
                    radius: 10
                    color: hover.hovered || activeFocus ? Qt.rgba(0.16, 0.16, 0.13, 0.06) : "transparent"
                    activeFocusOnTab: true
                    Accessible.role: Accessible.MenuItem
                    Accessible.name: label.text
                    Accessible.checkable: true
                    Accessible.checked: entry.modelData.current
                    Accessible.onPressAction: root.choose(entry.modelData.value)

                    PressKeys {
                        onActivated: root.choose(entry.modelData.value)
                    }
                    KitIcon {
                        x: 16
                        anchors.verticalCenter: parent.verticalCenter
                        size: 16
                        name: "check"
                        color: "#E2AB56"
                        visible: entry.modelData.current
                    }
                    Text {
                        id: label
                        x: 44
                        anchors.verticalCenter: parent.verticalCenter
                        text: entry.modelData.label
                        textFormat: Text.PlainText
                        font.family: Themes.buildAppTheme().fontFamily
                        font.pixelSize: 14
                        font.weight: entry.modelData.current ? Font.Bold : Font.DemiBold
                        color: "#292822"
                    }
                    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
                    TapHandler { onTapped: root.choose(entry.modelData.value) }
                }
            }
        }
    }
}
