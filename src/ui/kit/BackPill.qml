import QtQuick
import Tallowen.Kit

// The "Back" pill at the top of the artist and release pages: light on a dark picture (`onDark`),
// dark on the light page. A tap asks to go back, from the pill's centre as the transition origin.
HoverScale {
    id: root

    property bool onDark: false

    signal back(var origin)

    objectName: "backPill"
    width: row.implicitWidth + 28
    height: 36
    hoverScale: 1.04
    tappable: true
    focusRingRadius: 18
    onTapped: root.back(Kit.transitionOriginOf(root))
    Accessible.name: "Back"

    Rectangle {
        anchors.fill: parent
        radius: 20
        color: root.onDark ? Qt.rgba(1, 1, 1, root.hovered ? 0.3 : 0.18) : Qt.rgba(1, 1, 1, root.hovered ? 0.95 : 0.75)
        border.width: 1
        border.color: root.onDark ? Qt.rgba(1, 1, 1, 0.35) : "white"
        Behavior on color { ColorAnimation { duration: 140 } }
    }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        KitIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "arrow-back"
            size: 18
            color: root.onDark ? "white" : "#292822"
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "Back"
            textFormat: Text.PlainText
            font.pixelSize: 13
            font.weight: Font.Bold
            color: root.onDark ? "white" : "#292822"
        }
    }
}
