import QtQuick
import Tallowen.Kit

// A grey text action of a dialog ("Cancel", "Try again").
HoverScale {
    id: root

    property string text
    property color colour: "#7E7A70"

    signal activated()

    implicitWidth: label.implicitWidth + 28
    implicitHeight: 40
    width: implicitWidth
    height: implicitHeight
    hoverScale: 1.04
    tappable: true
    focusRingRadius: 20
    onTapped: root.activated()
    Accessible.name: root.text

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: root.hovered ? Qt.rgba(0.16, 0.16, 0.13, 0.06) : "transparent"
    }
    Text {
        id: label
        anchors.centerIn: parent
        text: root.text
        textFormat: Text.PlainText
        font.pixelSize: 14
        font.weight: Font.DemiBold
        color: root.colour
    }
}
