import QtQuick
import Tallowen.Core
import Tallowen.Kit
import Tallowen.NowPlaying

// Elapsed and remaining time round a draggable progress track. The values and texts come from
// the SeekBarModel; this file holds the row, the pointer and the motion.
Item {
    id: root

    property PlayerInterface player: null
    readonly property alias model: seek

    objectName: "seekBar"
    implicitHeight: 16

    SeekBarModel {
        id: seek
        player: root.player
    }

    // 0 at rest, 1 while the track is hovered or dragged.
    property real emphasis: seek.active ? 1 : 0
    Behavior on emphasis { NumberAnimation { duration: 160; easing.type: Easing.OutCubic } }

    Text {
        id: elapsed
        objectName: "elapsedLabel"
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        width: 38
        horizontalAlignment: Text.AlignRight
        text: seek.elapsedText
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        color: "#8A8478"
        font.pixelSize: 11
        font.weight: Font.DemiBold
    }

    Item {
        id: track
        objectName: "seekTrack"
        anchors.left: elapsed.right
        anchors.leftMargin: 8
        anchors.right: rightLabel.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        height: 16

        // For screen readers and the keyboard a slider in seconds: the arrow keys and the
        // increase and decrease actions move 5 s, and a value set from outside seeks there.
        property real value: seek.seconds
        readonly property real minimumValue: 0
        readonly property real maximumValue: seek.lengthSeconds
        readonly property real stepSize: seek.stepSeconds
        onValueChanged: {
            if (value !== seek.seconds) {
                seek.seekToSeconds(value)
                value = Qt.binding(() => seek.seconds)
            }
        }
        activeFocusOnTab: seek.known
        Accessible.role: Accessible.Slider
        Accessible.name: qsTr("Seek")
        Accessible.description: seek.elapsedText
        Accessible.onIncreaseAction: seek.step(1)
        Accessible.onDecreaseAction: seek.step(-1)
        Keys.onRightPressed: seek.step(1)
        Keys.onLeftPressed: seek.step(-1)

        FocusRing {
            radius: 8
        }

        SeekTrackPainter {
            objectName: "seekTrackPainter"
            anchors.fill: parent
            value: seek.value
            emphasis: root.emphasis
            loading: seek.loading
            hoverFraction: seek.known ? seek.hoverFraction : -1
        }

        MouseArea {
            id: pointer
            anchors.fill: parent
            hoverEnabled: true
            preventStealing: true
            cursorShape: seek.known ? Qt.PointingHandCursor : Qt.ArrowCursor
            property real pressX: 0
            property bool moved: false

            onPositionChanged: mouse => {
                seek.hover(mouse.x, width)
                if (pressed && (moved || Math.abs(mouse.x - pressX) >= Qt.styleHints.startDragDistance)) {
                    moved = true
                    seek.drag(mouse.x, width)
                }
            }
            onExited: seek.leave()
            onPressed: mouse => {
                pressX = mouse.x
                moved = false
            }
            onReleased: mouse => {
                if (moved)
                    seek.endDrag()
                else if (containsMouse)
                    seek.tap(mouse.x, width)
                moved = false
            }
            onCanceled: {
                if (moved)
                    seek.endDrag()
                moved = false
            }
        }

        Rectangle {
            objectName: "timeBubble"
            visible: seek.bubbleFraction >= 0
            enabled: false
            x: track.width * Math.max(0, seek.bubbleFraction) - 22
            y: -22
            width: 44
            height: 18
            radius: 8
            color: Qt.rgba(0.09, 0.08, 0.07, 0.86)

            Text {
                anchors.centerIn: parent
                text: seek.bubbleText
                color: "#FFFFFF"
                font.pixelSize: 11
                font.weight: Font.DemiBold
            }
        }
    }

    Text {
        id: rightLabel
        objectName: "rightLabel"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 42
        text: seek.rightText
        color: "#8A8478"
        font.pixelSize: 11
        font.weight: Font.DemiBold
        // With a known length a button that switches between the time left and the length.
        activeFocusOnTab: seek.known
        Accessible.role: seek.known ? Accessible.Button : Accessible.StaticText
        Accessible.name: text
        Accessible.onPressAction: seek.toggleTotal()

        PressKeys {
            enabled: seek.known
            onActivated: seek.toggleTotal()
        }

        FocusRing {
            radius: 6
        }

        MouseArea {
            anchors.fill: parent
            enabled: seek.known
            cursorShape: Qt.PointingHandCursor
            onClicked: seek.toggleTotal()
        }
    }
}
