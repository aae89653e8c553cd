import QtQuick
import Tallowen.Kit

// A round button of the release page's header (save, "Edit details", "More"), named by its
// tooltip. A tap says where the button's bottom-left corner is on the screen, so a menu can open
// under it.
HoverTooltip {
    id: root

    property string icon
    property string tooltip
    signal activated(point bottomLeft)
    property bool checkable: false
    property bool checked: false

    width: 44
    height: 44
    message: tooltip

    HoverScale {
        id: press
        objectName: "headerButton_" + root.tooltip
        // Sized outright: a size from the anchors would meet the pressable's own implicit size.
        width: 44
        height: 44
        hoverScale: 1.1
        tappable: true
        focusRingRadius: 22
        Accessible.name: root.tooltip
        Accessible.checkable: root.checkable
        Accessible.checked: root.checked
        onTapped: root.activated(press.mapToGlobal(0, press.height))

        Rectangle {
            anchors.fill: parent
            radius: 22
            color: Qt.rgba(1, 1, 1, press.hovered ? 0.95 : 0.7)
            border.width: 1
            border.color: "#EADFD0"
        }
        KitIcon {
            anchors.centerIn: parent
            name: root.icon
            size: 20
            color: "#292822"
        }
    }
}
