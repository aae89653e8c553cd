import QtQuick
import Tallowen.Kit

// The round close button of the playlist dialogs; its tap is the pressable's `tapped`.
HoverScale {
    id: root

    objectName: "dialogCloseButton"
    width: 30
    height: 30
    hoverScale: 1.08
    tappable: true
    focusRingRadius: 15
    Accessible.name: "Close"

    Rectangle {
        anchors.fill: parent
        radius: 15
        color: root.hovered ? "#E6DCCB" : "#F0E8DA"
        Behavior on color { ColorAnimation { duration: 140 } }
    }
    KitIcon {
        anchors.centerIn: parent
        name: "close"
        size: 16
        color: "#7E7A70"
    }
}
