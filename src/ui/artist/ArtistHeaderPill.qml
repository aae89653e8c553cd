import QtQuick
import Tallowen.Kit
import Tallowen.Browse
import Tallowen.Artist

// Play (primary: white, its icon and label in the page's colour darkened) and "Shuffle"
// (secondary: translucent white) of the artist header. Without `onTap` it is half faded and does
// not react.
HoverScale {
    id: root

    property string icon
    property string label
    property bool primary: true
    property color colour: "#E2AB56"
    property var onTap: null
    readonly property bool active: typeof onTap === "function"
    readonly property color ink: primary ? FeedRules.towardBlack(colour, 0.25) : "#FFFFFF"

    width: face.width
    height: face.height
    hoverScale: 1.05
    tappable: active
    opacity: active ? 1 : 0.5
    focusRingRadius: 30
    Accessible.name: label
    onTapped: {
        const tap = root.onTap
        if (typeof tap === "function")
            tap()
    }

    TileShadow {
        anchors.fill: face
        visible: root.primary
        blur: root.hovered ? 22 : 14
        offsetY: 6
        boxRadius: face.radius
        strength: root.hovered ? 0.28 : 0.18
    }
    Rectangle {
        id: face
        width: row.width + 48
        height: row.height + 28
        radius: 30
        antialiasing: true
        color: root.primary ? "#FFFFFF" : Qt.rgba(1, 1, 1, root.hovered && root.active ? 0.26 : 0.16)
        border.width: root.primary ? 0 : 1
        border.color: Qt.rgba(1, 1, 1, 0.30)
        Behavior on color { ColorAnimation { duration: 180 } }

        Row {
            id: row
            anchors.centerIn: parent
            spacing: 8

            ArtistIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: root.icon
                size: 22
                color: root.ink
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.label
                textFormat: Text.PlainText
                font.family: Themes.buildAppTheme().fontFamily
                font.pixelSize: 15
                font.weight: Font.Black
                color: root.ink
            }
        }
    }
}
