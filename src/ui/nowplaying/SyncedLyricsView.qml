import QtQuick
import Tallowen.Core
import Tallowen.Kit
import Tallowen.NowPlaying

// The karaoke stage of timed lyrics: the previous line, the current one word by word beside its
// meter (or the countdown through an instrumental break), the next line and the one after. It
// follows the Player's position; a click on a neighbour line plays from there and the wheel over
// the lines moves one line at a time. Each change of line builds the lines anew, so their
// entrances run again.
Item {
    id: root

    property lyrics lyrics
    property color accent: "#E2AB56"
    property PlayerInterface player: AppStore.player
    readonly property alias synced: synced
    // The type follows the window's height.
    readonly property real windowHeight: Window.height > 0 ? Window.height : 800
    readonly property real big: synced.currentFontSize(windowHeight)
    readonly property real small: synced.neighbourFontSize(big)
    readonly property bool playing: synced.playing
    readonly property real positionMs: player ? player.positionMs : 0 // qmllint disable type

    objectName: "syncedLyrics"

    SyncedLyricsModel {
        id: synced
        player: root.player
        lyrics: root.lyrics
    }

    // The wheel over a line moves one line; between the lines it does nothing.
    component LineWheel: MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.NoButton
        onWheel: wheel => {
            synced.wheel(wheel.angleDelta.y !== 0 ? wheel.angleDelta.y : 0)
            wheel.accepted = true
        }
    }

    Column {
        id: stage
        y: Math.max(0, (root.height - height) * 3 / 7)
        width: root.width

        // The previous line at the slot's bottom; the old one and the new cross-fade.
        Item {
            id: previousSlot
            objectName: "previousSlot"
            width: parent.width
            height: 2.9 * root.small
            // The shown line (a previousLine), made anew for each line.
            property var shown: null

            function place() {
                if (shown)
                    shown.leave()
                shown = synced.previousLine >= 0
                    ? previousLine.createObject(previousSlot, { lineIndex: synced.previousLine, text: synced.previousText })
                    : null
            }
            Component.onCompleted: place()
            Connections {
                target: synced
                function onLineChanged() {
                    if ((previousSlot.shown ? previousSlot.shown.lineIndex : -1) !== synced.previousLine)
                        previousSlot.place()
                }
            }

            Component {
                id: previousLine
                Item {
                    id: slotLine
                    property int lineIndex: -1
                    property alias text: line.text
                    anchors.fill: parent
                    opacity: 0
                    function leave() {
                        fadeIn.stop()
                        fadeOut.from = opacity
                        fadeOut.start()
                    }
                    NumberAnimation { id: fadeIn; target: slotLine; property: "opacity"; to: 1; duration: 420; running: true }
                    NumberAnimation { id: fadeOut; target: slotLine; property: "opacity"; to: 0; duration: 420; onFinished: slotLine.destroy() }

                    LyricsNeighbourLine {
                        id: line
                        objectName: "previousLine"
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        fontSize: root.small
                        ownOpacity: 0.34
                        onTapped: synced.seekToLine(slotLine.lineIndex)
                        LineWheel {}
                    }
                }
            }
        }

        Item { width: 1; height: 0.55 * root.big }

        // The current line, or the countdown through a break; built anew for every line.
        Item {
            objectName: "currentBlock"
            width: parent.width
            height: Math.max(2.6 * root.big, current.item ? (current.item as Item).height : 0)

            Loader {
                id: current
                width: parent.width
                sourceComponent: synced.isBreak ? breakComponent : lineComponent
            }

            Connections {
                target: synced
                function onLineChanged() {
                    current.active = false
                    current.active = true
                }
            }

            Component {
                id: breakComponent
                InstrumentalCountdown {
                    objectName: "instrumentalCountdown"
                    accent: root.accent
                    nextLineMs: synced.nextTimeMs
                    playing: root.playing
                    fontSize: root.big
                    model: synced
                    positionMs: root.positionMs
                    LineWheel {}
                }
            }

            Component {
                id: lineComponent
                Row {
                    spacing: 0.45 * root.big
                    height: words.height

                    CurrentLineMeter {
                        objectName: "lineMeter"
                        width: 5
                        height: words.height
                        accent: root.accent
                        playing: root.playing
                        model: synced
                        positionMs: root.positionMs
                    }

                    CurrentLineWords {
                        id: words
                        objectName: "currentLine"
                        width: root.width - 5 - 0.45 * root.big
                        model: synced
                        fontSize: root.big
                        accent: root.accent
                        playing: root.playing
                        LineWheel {}
                    }
                }
            }
        }

        Item { width: 1; height: 0.7 * root.big }

        Repeater {
            model: synced.nextLine >= 0 ? [synced.nextLine] : []
            delegate: LyricsNeighbourLine {
                required property int modelData
                objectName: "nextLine"
                width: stage.width
                text: synced.nextText
                fontSize: 1.08 * root.small
                ownOpacity: 0.52
                onTapped: synced.seekToLine(modelData)
                LineWheel {}
            }
        }

        Repeater {
            model: synced.nextNextLine >= 0 ? [synced.nextNextLine] : []
            delegate: Column {
                required property int modelData
                width: stage.width
                Item { width: 1; height: 0.5 * root.small }
                LyricsNeighbourLine {
                    objectName: "nextNextLine"
                    width: parent.width
                    text: synced.nextNextText
                    fontSize: root.small
                    ownOpacity: 0.26
                    onTapped: synced.seekToLine(modelData)
                    LineWheel {}
                }
            }
        }
    }
}
