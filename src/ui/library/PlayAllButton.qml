import QtQuick
import Tallowen.Kit

// The filled accent "Play all" button of Liked songs, with a play icon.
HoverScale {
    id: root

    objectName: "playAllButton"
    width: row.implicitWidth + 36
    height: 38
    hoverScale: 1.04
    tappable: true
    Accessible.name: label.text

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: root.hovered ? "#D99C40" : "#E2AB56"
        Behavior on color { ColorAnimation { duration: 140 } }

        Row {
            id: row
            anchors.centerIn: parent
            spacing: 8

            KitIcon {
                anchors.verticalCenter: parent.verticalCenter
                size: 14
                name: "play"
                color: "white"
            }
            Text {
                id: label
                anchors.verticalCenter: parent.verticalCenter
                text: "Play all"
                textFormat: Text.PlainText
                font.family: Themes.buildAppTheme().fontFamily
                font.pixelSize: 14
                font.weight: Font.Bold
                color: "white"
            }
        }
    }
}
