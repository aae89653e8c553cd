import QtQuick
import Qt5Compat.GraphicalEffects
import Tallowen.Core
import Tallowen.Kit
import Tallowen.NowPlaying

// The song's cover flying between the player bar's record and its place on the stage while the
// overlay opens or closes: round at the record, 22 at the stage, on an arc that is highest
// half-way. Takes no pointer input.
Item {
    id: root

    property track track
    property rect from
    property rect to
    property real t: 0
    // The overlay's motion, which holds the flight's numbers.
    property NowPlayingOpenMotion motion: null
    readonly property rect at: motion ? motion.flightRect(from, to, t) : to
    readonly property real radius: motion ? motion.flightRadius(from, t) : 22

    objectName: "coverFlight"
    x: at.x
    y: at.y
    width: at.width
    height: at.height

    Rectangle {
        id: shadowShape
        anchors.fill: parent
        radius: root.radius
        color: "#000000"
        visible: false
    }

    DropShadow {
        anchors.fill: parent
        source: shadowShape
        verticalOffset: 14 * root.t
        radius: 24
        samples: 33
        color: Qt.rgba(0, 0, 0, 0.25 * root.t)
    }

    Item {
        id: face
        anchors.fill: parent
        layer.enabled: true
        layer.effect: OpacityMask {
            maskSource: Rectangle { width: face.width; height: face.height; radius: root.radius; antialiasing: true }
        }

        NowPlayingCover {
            track: root.track
            side: Math.max(1, root.to.width)
            cornerRadius: 0
            transformOrigin: Item.TopLeft
            scale: root.width / Math.max(1, root.to.width)
        }
    }
}
