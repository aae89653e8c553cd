import QtQuick
import Tallowen.Kit

// A plain rail button: an icon in a white square, its label as a tooltip beside the rail.
Item {
    id: root

    property string label
    property string icon
    // The square is filled white when strong, else white at 35 %.
    property bool strong: false
    property Item rail: null

    signal tapped(var origin)

    width: 40
    height: 40

    HoverScale {
        id: press
        anchors.fill: parent
        hoverScale: 1.12
        tappable: true
        onTapped: root.tapped(Kit.transitionOriginOf(root))
        focusRingRadius: 17
        Accessible.name: root.label
        Accessible.selected: root.strong

        Rectangle {
            anchors.fill: parent
            radius: 14
            color: Qt.rgba(1, 1, 1, root.strong ? 1 : 0.35)

            KitIcon {
                anchors.centerIn: parent
                name: root.icon
                size: 20
                color: "#3A2F24"
            }
        }
    }

    SidebarTooltip {
        anchors.fill: parent
        message: root.label
        rail: root.rail
    }
}
