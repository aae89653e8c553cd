import QtQuick
import Tallowen.NowPlaying

// The words of the current line, flowing left to right and wrapping, each coloured by whether it
// is still ahead, being sung or sung.
Item {
    id: root

    required property SyncedLyricsModel model
    property real fontSize: 44
    property color accent: "#E2AB56"
    property bool playing: false
    // Each word's own extra room, so the words stand 0.26 of the type apart and rows 0.12.
    readonly property real wordGap: 0.26 * fontSize
    readonly property real rowGap: 0.12 * fontSize

    // Read again whenever the current word moves.
    function stateOf(index, currentWord) {
        return root.model.wordState(index)
    }

    readonly property string currentText: model.currentText

    implicitHeight: flow.implicitHeight
    height: implicitHeight

    Accessible.role: Accessible.StaticText
    Accessible.name: currentText

    Flow {
        id: flow
        width: root.width + (root.wordGap - root.rowGap)
        spacing: root.rowGap

        Repeater {
            model: root.model.words
            delegate: LyricWord {
                required property string modelData
                required property int index
                text: modelData
                wordIndex: index
                extraWidth: root.wordGap - root.rowGap
                wordState: root.stateOf(index, root.model.currentWord)
                durationMs: root.model.wordDurationMs(index)
                fillMs: root.model.wordFillMs(index)
                fontSize: root.fontSize
                accent: root.accent
                playing: root.playing
            }
        }
    }
}
