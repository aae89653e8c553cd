import QtQuick
import Tallowen.Kit
import Tallowen.Browse
import Tallowen.Artist

// A round icon button with a tooltip: a shelf's arrows, the sticky bar's "Shuffle". Without
// `onTap` it is faded and does not react.
HoverTooltip {
    id: root

    property string icon
    property var onTap: null
    property real size: 36
    readonly property bool active: typeof onTap === "function"

    width: size
    height: size
    waitDuration: 500

    HoverScale {
        id: press
        anchors.fill: parent
        hoverScale: 1.08
        tappable: root.active
        opacity: root.active ? 1 : 0.35
        Accessible.name: root.message
        onTapped: {
            const tap = root.onTap
            if (typeof tap === "function")
                tap()
        }

        TileShadow {
            anchors.fill: circle
            visible: press.hovered && root.active
            blur: 10
            offsetY: 3
            boxRadius: circle.radius
            strength: 0.10
        }
        Rectangle {
            id: circle
            anchors.fill: parent
            radius: width / 2
            antialiasing: true
            color: Qt.rgba(1, 1, 1, press.hovered ? 1 : 0.7)
            border.width: 1
            border.color: "#E6DCCD"
            Behavior on color { ColorAnimation { duration: 160 } }

            ArtistIcon {
                anchors.centerIn: parent
                name: root.icon
                size: 0.5 * root.size
                color: "#292822"
            }
        }
    }
}
