import QtQuick
import Tallowen.Kit
import Tallowen.Browse

// An amber pill with a white label: the one action of a message block ("Try again").
HoverScale {
    id: root

    property string text

    objectName: "filledButton"
    width: label.implicitWidth + 40
    height: 40
    hoverScale: 1.04
    tappable: true

    Accessible.role: Accessible.Button
    Accessible.name: root.text

    Rectangle {
        anchors.fill: parent
        radius: 20
        color: root.hovered ? "#D99C40" : "#E2AB56"
    }
    TileText {
        id: label
        anchors.centerIn: parent
        text: root.text
        color: "white"
        font.pixelSize: 14
        font.weight: Font.Bold
    }
}
