import QtQuick
import Tallowen.Kit

// A round icon button of the library pages' title rows (Refresh, Rename folder, Delete folder);
// its label shows as a tooltip once the pointer rests on it and names it for screen readers.
HoverTooltip {
    id: root

    property string icon
    property string label
    property real size: 38

    signal action()

    width: size
    height: size
    message: label
    waitDuration: 600

    HoverScale {
        id: press
        anchors.fill: parent
        hoverScale: 1.06
        tappable: root.enabled
        onTapped: root.action()
        Accessible.name: root.label

        Rectangle {
            width: root.size
            height: root.size
            radius: root.size / 2
            color: Qt.rgba(1, 1, 1, press.hovered ? 0.95 : 0.7)
            border.width: 1
            border.color: "#E9DDC8"
            Behavior on color { ColorAnimation { duration: 140 } }

            KitIcon {
                anchors.centerIn: parent
                size: 18
                name: root.icon
                color: root.enabled ? "#292822" : "#B5AFA3"
            }
        }
    }
}
