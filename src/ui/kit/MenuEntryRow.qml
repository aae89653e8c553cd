import QtQuick
import Tallowen.Kit

// One entry of a pop-up menu, from `Popups.menuEntry`: the icon, a 12 px gap and the label. It is a
// menu item for screen readers and the keyboard: Tab, or the arrow keys in its menu, reach it, and
// Space, Return or Enter choose it.
Rectangle {
    id: root

    property var entry: ({})
    readonly property bool hovered: hover.hovered

    signal chosen(string value)

    function choose() { root.chosen(root.entry.value) }

    implicitWidth: iconItem.width + 12 + label.implicitWidth + 32
    height: 40
    radius: 10
    color: hovered || activeFocus ? Qt.rgba(0.16, 0.16, 0.13, 0.06) : "transparent"
    activeFocusOnTab: true

    Accessible.role: Accessible.MenuItem
    Accessible.name: label.text
    Accessible.onPressAction: root.choose()

    PressKeys {
        onActivated: root.choose()
    }

    KitIcon {
        id: iconItem
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        name: root.entry.icon || ""
        size: 18
        color: root.entry.colour || "#292822"
    }

    Text {
        id: label
        anchors.left: iconItem.right
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: root.entry.label || ""
        textFormat: Text.PlainText
        font.pixelSize: 14
        font.weight: Font.DemiBold
        color: root.entry.colour || "#292822"
    }

    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    TapHandler { onTapped: root.choose() }
}
