import QtQuick
import Tallowen.Core
import Tallowen.Kit
import Tallowen.NowPlaying

// The mute button beside a small tick-style slider. Values and rules come from the
// VolumeSliderModel; this file holds the row, the pointer and the motion.
Row {
    id: root

    property PlayerInterface player: null
    readonly property alias model: volume
    readonly property bool sliderHovered: sliderMouse.containsMouse

    objectName: "volumeSlider"
    spacing: 6

    VolumeSliderModel {
        id: volume
        player: root.player
    }

    // The ticks glide towards the level in 90 ms.
    property real shownVolume: volume.volume
    Behavior on shownVolume { NumberAnimation { duration: 90; easing.type: Easing.OutCubic } }

    HoverScale {
        id: mute
        objectName: "muteButton"
        anchors.verticalCenter: parent.verticalCenter
        width: 22
        height: 22
        hoverScale: 1.1
        tappable: true
        onTapped: volume.toggleMute()
        Accessible.name: qsTr("Mute")
        Accessible.checkable: true
        Accessible.checked: volume.volume === 0
        Accessible.onToggleAction: press()

        PlayerBarGlyphPainter {
            objectName: "speakerIcon"
            anchors.centerIn: parent
            width: 20
            height: 20
            glyph: "speaker-" + volume.speakerWaves
            colour: volume.iconColour(volume.volume, mute.hovered)
        }
    }

    HoverTooltip {
        anchors.verticalCenter: parent.verticalCenter
        width: 84
        height: 26
        message: volume.percentText

        VolumeTicksPainter {
            objectName: "volumeTicks"
            anchors.fill: parent
            value: root.shownVolume
            levelColour: volume.levelColourAt(root.shownVolume)
            hovered: root.sliderHovered
        }

        MouseArea {
            id: sliderMouse
            objectName: "volumeArea"
            anchors.fill: parent
            hoverEnabled: true
            preventStealing: true
            cursorShape: Qt.SizeHorCursor
            // For screen readers and the keyboard a slider in percent: the arrow keys and the
            // increase and decrease actions move 5 %, and a value set from outside takes effect.
            property real value: volume.percent
            readonly property real minimumValue: 0
            readonly property real maximumValue: 100
            readonly property real stepSize: volume.stepPercent
            onValueChanged: {
                if (value !== volume.percent) {
                    volume.setPercent(value)
                    value = Qt.binding(() => volume.percent)
                }
            }
            activeFocusOnTab: true
            Accessible.role: Accessible.Slider
            Accessible.name: qsTr("Volume")
            Accessible.description: volume.percentText
            Accessible.onIncreaseAction: volume.step(1)
            Accessible.onDecreaseAction: volume.step(-1)
            Keys.onRightPressed: volume.step(1)
            Keys.onUpPressed: volume.step(1)
            Keys.onLeftPressed: volume.step(-1)
            Keys.onDownPressed: volume.step(-1)

            FocusRing {
                radius: 8
            }

            onPressed: mouse => volume.setAt(mouse.x, width)
            onPositionChanged: mouse => {
                if (pressed)
                    volume.setAt(mouse.x, width)
            }
            onWheel: wheel => volume.wheel(wheel.angleDelta.y)
        }
    }
}
