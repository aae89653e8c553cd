import QtQuick
import Tallowen.Kit
import Tallowen.NowPlaying

// The thin meter beside the current line: it stands where the line has got to and, while the
// song plays, fills to the top by the line's end.
Item {
    id: root

    required property SyncedLyricsModel model
    property color accent: "#E2AB56"
    property bool playing: false
    property real positionMs: 0
    property real progress: 0

    Accessible.ignored: true

    Component.onCompleted: run()
    onPlayingChanged: run()

    function run() {
        meterRun.stop()
        const position = root.model.positionMs()
        progress = root.model.meterProgress(position)
        if (!playing)
            return
        meterRun.from = progress
        meterRun.duration = root.model.meterRemainingMs(position)
        meterRun.start()
    }

    NumberAnimation { id: meterRun; target: root; property: "progress"; to: 1 }

    LineMeterPainter {
        anchors.fill: parent
        progress: root.progress
        accent: root.accent
    }
}
