import QtQuick
import Tallowen.Kit
import Tallowen.Browse

// The white play button of a drop card: plays the whole release, with a ring while its songs load.
HoverTooltip {
    id: root

    property string kind: "Album"
    property bool busy: false
    signal tapped()

    objectName: "dropPlayButton"
    message: "Play " + kind.toLowerCase()
    width: 52
    height: 52

    HoverScale {
        id: press
        anchors.fill: parent
        hoverScale: 1.12
        tappable: true
        onTapped: root.tapped()
        Accessible.name: "Play " + root.kind.toLowerCase()

        TileShadow {
            anchors.fill: parent
            boxRadius: 26
            blur: press.hovered ? 18 : 12
            offsetY: 5
            strength: press.hovered ? 0.4 : 0.28
        }
        Rectangle {
            anchors.fill: parent
            radius: 26
            color: "white"

            TileGlyph {
                anchors.centerIn: parent
                visible: !root.busy
                width: 32
                height: 32
                glyph: "play"
                colour: "#E2AB56"
            }
            BusySpinner {
                anchors.centerIn: parent
                visible: root.busy
                size: 52 - 30
                strokeWidth: 2.4
                colour: "#E2AB56"
            }
        }
    }
}
