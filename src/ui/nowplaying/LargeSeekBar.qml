import QtQuick
import Tallowen.Core
import Tallowen.Kit
import Tallowen.NowPlaying

// The waveform seek bar of the overlay: 96 bars of the song, tinted up to the position, with the
// time under the pointer in a bubble; the elapsed and the remaining time under it. Only a song of
// known length seeks: on a tap, and at the end of a drag.
Column {
    id: root

    property PlayerInterface player: null
    property track track
    property color accent: "#F2D8A7"
    readonly property alias model: seek

    objectName: "largeSeekBar"
    spacing: 8

    SeekBarModel {
        id: seek
        player: root.player
    }

    WaveformHeights {
        id: bars
        trackId: root.track.id
    }

    Item {
        id: barArea
        width: root.width
        height: 70

        activeFocusOnTab: seek.known
        Accessible.role: Accessible.Slider
        Accessible.name: "Seek"
        Accessible.description: elapsed.text
        readonly property real value: seek.value
        readonly property real minimumValue: 0
        readonly property real maximumValue: 1
        readonly property real stepSize: 0.05
        function step(by) {
            if (seek.known && root.player)
                root.player.seek(Math.round(Math.max(0, Math.min(1, seek.value + by)) * root.player.durationMs)) // qmllint disable type
        }
        Accessible.onIncreaseAction: step(0.05)
        Accessible.onDecreaseAction: step(-0.05)
        Keys.onRightPressed: step(0.05)
        Keys.onLeftPressed: step(-0.05)

        FocusRing { radius: 10 }

        WaveformPainter {
            objectName: "waveform"
            anchors.fill: parent
            heights: bars.heights
            value: seek.value
            markerFraction: seek.known ? seek.bubbleFraction : -1
            accent: root.accent
            loading: seek.loading
        }

        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: seek.known ? Qt.PointingHandCursor : Qt.ArrowCursor
            preventStealing: true
            property bool dragged: false
            onPositionChanged: mouse => {
                if (pressed && seek.known) {
                    dragged = true
                    seek.drag(mouse.x, width)
                } else {
                    seek.hover(mouse.x, width)
                }
            }
            onPressed: dragged = false
            onReleased: mouse => {
                if (!seek.known)
                    return
                if (dragged)
                    seek.endDrag()
                else
                    seek.tap(mouse.x, width)
            }
            onExited: seek.leave()
        }

        Rectangle {
            objectName: "seekBubble"
            visible: seek.known && seek.bubbleFraction >= 0
            x: Math.max(0, Math.min(seek.bubbleFraction * barArea.width - 24, barArea.width - 48))
            y: -26
            width: 48
            height: bubbleText.implicitHeight + 6
            radius: 9
            color: "#FFFFFF"
            Text {
                id: bubbleText
                anchors.centerIn: parent
                text: seek.bubbleText
                color: "#292822"
                font.pixelSize: 11
                font.weight: Font.ExtraBold
                }
        }
    }

    Item {
        width: root.width
        height: elapsed.implicitHeight

        Text {
            id: elapsed
            objectName: "elapsedTime"
            text: seek.known ? seek.elapsedText : "-:--"
            color: "#BFFFFFFF"
            font.pixelSize: 13
            font.weight: Font.Bold
        }

        Text {
            objectName: "remainingTime"
            anchors.right: parent.right
            text: seek.rightText
            color: "#BFFFFFFF"
            font.pixelSize: 13
            font.weight: Font.Bold
        }
    }
}
