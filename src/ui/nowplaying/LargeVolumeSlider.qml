import QtQuick
import Tallowen.Core
import Tallowen.Kit
import Tallowen.NowPlaying

// The overlay's volume row: mute, the accent track, the level in per cent and the Play on button.
Item {
    id: root

    property PlayerInterface player: null
    property color accent: "#F2D8A7"
    readonly property alias model: volume

    objectName: "largeVolumeSlider"
    height: 28

    VolumeSliderModel {
        id: volume
        player: root.player
    }

    HoverScale {
        id: mute
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        width: 20
        height: 20
        hoverScale: 1.1
        tappable: true
        onTapped: volume.toggleMute()

        Accessible.role: Accessible.Button
        Accessible.name: volume.volume === 0 ? "Unmute" : "Mute"

        PlayerBarGlyphPainter {
            width: 20
            height: 20
            glyph: volume.volume === 0 ? "speaker-0" : "speaker-1"
            colour: mute.hovered ? "#FFFFFF" : "#B3FFFFFF"
        }
    }

    Item {
        id: track
        anchors.left: mute.right
        anchors.leftMargin: 12
        anchors.right: loud.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        height: 22

        activeFocusOnTab: true
        Accessible.role: Accessible.Slider
        Accessible.name: "Volume"
        Accessible.description: volume.percentText
        Accessible.onIncreaseAction: root.player.setVolume(volume.volume + 0.05)
        Accessible.onDecreaseAction: root.player.setVolume(volume.volume - 0.05)
        readonly property real value: volume.volume
        readonly property real minimumValue: 0
        readonly property real maximumValue: 1
        readonly property real stepSize: 0.05
        Keys.onRightPressed: root.player.setVolume(volume.volume + 0.05)
        Keys.onLeftPressed: root.player.setVolume(volume.volume - 0.05)

        FocusRing { radius: 11 }

        VolumeTrackPainter {
            anchors.fill: parent
            value: volume.volume
            hovered: trackMouse.containsMouse
            accent: root.accent
        }

        MouseArea {
            id: trackMouse
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            preventStealing: true
            onPressed: mouse => volume.setAt(mouse.x, width)
            onPositionChanged: mouse => { if (pressed) volume.setAt(mouse.x, width) }
            onWheel: wheel => volume.wheel(wheel.angleDelta.y)
        }
    }

    PlayerBarGlyphPainter {
        id: loud
        anchors.right: percent.left
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        width: 20
        height: 20
        glyph: "speaker-2"
        colour: "#B3FFFFFF"
    }

    Text {
        id: percent
        objectName: "volumePercent"
        anchors.right: playOn.left
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        width: 38
        horizontalAlignment: Text.AlignRight
        text: Math.round(volume.volume * 100) + "%"
        color: "#B3FFFFFF"
        font.pixelSize: 12
        font.weight: Font.Bold
    }

    PlayOnButton {
        id: playOn
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        player: root.player
        onDark: true
        iconSize: 22
    }
}
