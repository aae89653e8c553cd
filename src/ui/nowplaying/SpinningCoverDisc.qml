import QtQuick
import Qt5Compat.GraphicalEffects
import Tallowen.Core
import Tallowen.Kit
import Tallowen.NowPlaying

// The round cover of the current song in a white ring, turning once every 14 s while `spin` is on
// and the user is active; a golden disc with a white note when there is no song.
Item {
    id: root

    property track track
    property bool spin: false
    // The name the now-playing overlay finds this disc by.
    property string key: ""
    readonly property bool hasTrack: track.id !== ""
    readonly property bool turning: spinLoop.running

    objectName: "spinningCoverDisc"
    implicitWidth: 48
    implicitHeight: 48

    // The disc's shadow, 2 px down: a glow of its round shape (see the player bar's).
    RectangularGlow {
        anchors.fill: face
        anchors.topMargin: 2
        anchors.bottomMargin: -2
        glowRadius: 6
        spread: 0
        cornerRadius: face.width / 2 + glowRadius
        color: "#40000000"
    }

    Item {
        id: face
        anchors.centerIn: parent
        width: 48
        height: 48
        rotation: root.hasTrack ? spinLoop.phase * 360 : 0

        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: "#FFFFFF"
        }

        CoverArt {
            objectName: "discCover"
            anchors.centerIn: parent
            visible: root.hasTrack
            item: root.hasTrack ? root.track : null
            size: 44
            cornerRadius: 22
        }

        Rectangle {
            objectName: "emptyDisc"
            anchors.centerIn: parent
            visible: !root.hasTrack
            width: 44
            height: 44
            radius: 22
            gradient: Gradient {
                GradientStop { position: 0; color: "#F2C77E" }
                GradientStop { position: 1; color: "#D9963F" }
            }

            PlayerBarGlyphPainter {
                anchors.centerIn: parent
                width: 22
                height: 22
                glyph: "music-note"
                colour: "#FFFFFF"
            }
        }
    }

    LoopAnimation {
        id: spinLoop
        period: 14000
        smooth: true
        running: root.spin && root.hasTrack && KitEnvironment.userActive && root.visible && root.Stage.active
    }
}
