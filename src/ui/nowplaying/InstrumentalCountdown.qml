import QtQuick
import Tallowen.Core
import Tallowen.Kit
import Tallowen.NowPlaying

// An instrumental break in timed lyrics: bouncing bars and "Instrumental", with a ring and the
// seconds until the words start again while a sung line lies ahead.
Item {
    id: root

    required property SyncedLyricsModel model
    property color accent: "#E2AB56"
    property real nextLineMs: -1
    property bool playing: false
    property real fontSize: 44
    property real positionMs: 0
    // Where the break was when it first showed.
    property real gapStartMs: 0
    readonly property int secondsLeft: root.model.countdownSeconds(positionMs)
    readonly property real progress: root.model.countdownProgress(gapStartMs, positionMs)

    implicitHeight: row.height
    height: implicitHeight

    Accessible.role: Accessible.StaticText
    Accessible.name: secondsLeft > 0 ? "Instrumental, words in " + secondsLeft + " seconds" : "Instrumental"

    Component.onCompleted: gapStartMs = root.model.positionMs()

    LoopAnimation {
        id: loop
        period: 1400
        running: root.playing && root.Stage.active
    }

    Row {
        id: row
        spacing: 0.6 * root.fontSize

        InstrumentalBarsPainter {
            width: 1.95 * root.fontSize
            height: 1.5 * root.fontSize
            phase: loop.phase
            accent: root.accent
            playing: root.playing
        }

        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8

            Text {
                objectName: "instrumentalLabel"
                Accessible.ignored: true
                text: "Instrumental"
                color: "#FFFFFF"
                font.pixelSize: 0.62 * root.fontSize
                font.weight: Font.Black
                font.letterSpacing: -0.5
            }

            Row {
                visible: root.secondsLeft > 0
                spacing: 8

                CountdownRingPainter {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 18
                    height: 18
                    progress: root.progress
                    accent: root.accent
                }

                Text {
                    objectName: "countdownText"
                    Accessible.ignored: true
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Words in " + root.secondsLeft + "s"
                    color: Qt.rgba(1, 1, 1, 179 / 255)
                    font.pixelSize: 13
                    font.weight: Font.Bold
                }
            }
        }
    }
}
