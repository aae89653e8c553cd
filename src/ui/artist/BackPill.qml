import QtQuick
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Artist

// "Back" to the page before: light on a dark picture (`onDark`), dark on a light page. Going back
// plays its banner from the pill.
HoverScale {
    id: root

    property bool onDark: true

    objectName: "backPill"
    width: face.width
    height: face.height
    hoverScale: 1.04
    tappable: true
    focusRingRadius: 20
    Accessible.name: "Back"
    onTapped: AppStore.goBack(Kit.transitionOriginOf(root))

    Rectangle {
        id: face
        width: row.width + 28
        height: 34
        radius: 20
        antialiasing: true
        color: root.onDark ? Qt.rgba(1, 1, 1, root.hovered ? 0.30 : 0.18)
                           : Qt.rgba(1, 1, 1, root.hovered ? 0.95 : 0.75)
        border.width: 1
        border.color: root.onDark ? Qt.rgba(1, 1, 1, 0.35) : "#FFFFFF"
        Behavior on color { ColorAnimation { duration: 160 } }

        Row {
            id: row
            anchors.centerIn: parent
            spacing: 6

            ArtistIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "arrow-left"
                size: 18
                color: root.onDark ? "#FFFFFF" : "#292822"
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "Back"
                textFormat: Text.PlainText
                font.family: Themes.buildAppTheme().fontFamily
                font.pixelSize: 13
                font.weight: Font.Bold
                color: root.onDark ? "#FFFFFF" : "#292822"
            }
        }
    }
}
