import QtQuick
import Qt5Compat.GraphicalEffects
import Tallowen.Core
import Tallowen.Kit
import Tallowen.NowPlaying

// The golden round play / pause button. Its symbol morphs between play (0) and pause (1); while a
// song loads a ring turns in its place.
PlayerBarButton {
    id: root

    property PlayerInterface player: null
    readonly property int playState: player ? player.state : PlayState.Idle
    readonly property bool loading: playState === PlayState.Loading
    readonly property bool playing: playState === PlayState.Playing
    // Starts where the player is, without animating; moves in 260 ms from then on.
    property real morph: playing ? 1 : 0

    objectName: "playPauseButton"
    width: 38
    height: 38
    hoverScale: 1.06
    onAction: if (player) player.togglePlay()
    Accessible.name: playing ? qsTr("Pause") : qsTr("Play")
    Accessible.description: loading ? qsTr("Loading") : ""

    Behavior on morph { NumberAnimation { duration: 260; easing.type: Easing.InOutCubic } }

    RectangularGlow {
        anchors.fill: disc
        glowRadius: 6
        spread: 0.1
        cornerRadius: 19 + glowRadius
        color: "#55E2AB56"
    }

    LinearGradient {
        id: disc
        anchors.fill: parent
        start: Qt.point(0, 0)
        end: Qt.point(width, height)
        source: Rectangle { width: disc.width; height: disc.height; radius: 19 }
        gradient: Gradient {
            GradientStop { position: 0; color: "#F2C77E" }
            GradientStop { position: 1; color: "#D9963F" }
        }
    }

    PlayerBarGlyphPainter {
        objectName: "playPauseSymbol"
        anchors.centerIn: parent
        width: 22
        height: 22
        visible: !root.loading
        glyph: "play-pause"
        colour: "#FFFFFF"
        morph: root.morph
    }

    PlayerBarGlyphPainter {
        objectName: "loadingRing"
        anchors.fill: parent
        anchors.margins: 12
        visible: root.loading
        glyph: "spinner"
        colour: "#FFFFFF"

        rotation: spin.phase * 360

        LoopAnimation {
            id: spin
            period: 900
            smooth: true
            running: root.loading && root.visible && root.Stage.active
        }
    }
}
