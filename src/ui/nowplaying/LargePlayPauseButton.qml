import QtQuick
import Qt5Compat.GraphicalEffects
import Tallowen.Core
import Tallowen.Kit
import Tallowen.NowPlaying

// The big white play / pause disc in an accent ring with a glow. Its symbol morphs between play
// and pause over 280 ms; while a song loads a spinner stands in for it.
HoverIconButton {
    id: root

    property PlayerInterface player: null
    property color accent: "#F2D8A7"
    readonly property int playState: player ? player.state : PlayState.Idle
    readonly property bool loading: playState === PlayState.Loading
    readonly property bool playing: playState === PlayState.Playing
    property real morph: playing ? 1 : 0

    objectName: "largePlayPauseButton"
    width: 84
    height: 84
    hoverScale: 1.05
    label: playing ? "Pause" : "Play"
    onAction: if (player) player.togglePlay()

    Behavior on morph { NumberAnimation { duration: KitEnvironment.reduceMotion ? 1 : 280; easing.type: Easing.InOutCubic } }

    Rectangle {
        id: glowShape
        anchors.fill: parent
        radius: width / 2
        color: root.accent
        visible: false
    }

    DropShadow {
        anchors.fill: parent
        source: glowShape
        verticalOffset: 8
        radius: 26
        samples: 33
        color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.45)
    }

    ConicalGradient {
        anchors.fill: parent
        angle: 90
        source: Rectangle { width: 84; height: 84; radius: 42 }
        gradient: Gradient {
            GradientStop { position: 0; color: root.accent }
            GradientStop { position: 0.33; color: "#FFFFFF" }
            GradientStop { position: 0.66; color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.6) }
            GradientStop { position: 1; color: root.accent }
        }
    }

    Rectangle {
        anchors.fill: parent
        anchors.margins: 4
        radius: width / 2
        color: "#FFFFFF"

        PlayerBarGlyphPainter {
            objectName: "largePlayPauseSymbol"
            anchors.centerIn: parent
            width: 40
            height: 40
            visible: !root.loading
            glyph: "play-pause"
            colour: "#292822"
            morph: root.morph
        }

        PlayerBarGlyphPainter {
            anchors.fill: parent
            anchors.margins: 22
            visible: root.loading
            glyph: "spinner"
            colour: "#292822"
            rotation: spin.phase * 360

            LoopAnimation {
                id: spin
                period: 900
                smooth: true
                running: root.loading && root.visible && root.Stage.active
            }
        }
    }
}
