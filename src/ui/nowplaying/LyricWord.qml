import QtQuick
import Qt5Compat.GraphicalEffects
import Tallowen.Kit
import Tallowen.NowPlaying

// One word of the current line. It rises in after the words before it, lifts and glows in the
// accent while it is sung with a fill running under it, and stays white once sung.
Item {
    id: root

    property alias text: label.text
    property int wordIndex: 0
    property int wordState: LyricWordState.Coming
    property real durationMs: 0
    property real fillMs: 120
    property real fontSize: 44
    property color accent: "#E2AB56"
    property bool playing: false
    // Room after the word, for the gap between words (the flow's spacing is the gap between rows).
    property real extraWidth: 0
    readonly property bool now: wordState === LyricWordState.Now
    // The entrance, 0..1, and the emphasis of the word being sung.
    property real e: 0
    property real m: now ? 1 : 0
    property real fill: 0
    property bool settled: false

    implicitWidth: label.implicitWidth + extraWidth
    implicitHeight: label.implicitHeight + 0.1 * fontSize
    Accessible.ignored: true

    Behavior on m {
        enabled: root.settled && !KitEnvironment.reduceMotion
        NumberAnimation { duration: 260; easing.type: Easing.Bezier; easing.bezierCurve: [0.175, 0.885, 0.32, 1.275, 1, 1] }
    }

    SequentialAnimation {
        running: true
        PauseAnimation { duration: KitEnvironment.reduceMotion ? 0 : 45 * root.wordIndex }
        NumberAnimation { target: root; property: "e"; from: 0; to: 1; duration: KitEnvironment.reduceMotion ? 1 : 420; easing.type: Easing.OutCubic }
    }

    Component.onCompleted: {
        settled = true
        runFill()
    }
    onNowChanged: runFill()
    onPlayingChanged: runFill()

    // While playing the fill runs to full over the word's time; paused it stands at half.
    function runFill() {
        fillRun.stop()
        if (!now)
            return
        fillRun.from = fill
        fillRun.to = playing ? 1 : 0.5
        fillRun.duration = playing ? Math.max(1, fillMs * (1 - fill)) : 1
        fillRun.start()
    }

    NumberAnimation { id: fillRun; target: root; property: "fill" }

    Item {
        id: face
        width: label.implicitWidth
        height: label.implicitHeight
        y: (1 - root.e) * 26 - 0.1 * root.fontSize * root.m

        Text {
            id: label
            Accessible.ignored: true
            textFormat: Text.PlainText
            font.pixelSize: root.fontSize
            font.weight: Font.Black
            font.letterSpacing: -0.025 * root.fontSize
            lineHeight: 1.08
            color: {
                const white = Qt.rgba(1, 1, 1, 1)
                let c = root.wordState === LyricWordState.Sung ? white
                    : root.now ? Qt.rgba(1 + (root.accent.r - 1) * 0.85, 1 + (root.accent.g - 1) * 0.85, 1 + (root.accent.b - 1) * 0.85, 1)
                    : Qt.rgba(1, 1, 1, 0.36)
                return Qt.rgba(c.r, c.g, c.b, c.a * root.e)
            }
            layer.enabled: root.m > 0.01
            layer.effect: Glow {
                radius: 22
                samples: 33
                spread: 0
                color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.55 * root.m)
                transparentBorder: true
            }
        }

        // The fill under the word being sung, its bottom 0.1 of the type below the word.
        Rectangle {
            visible: root.now
            y: label.height + 0.1 * root.fontSize - height
            width: label.width * root.fill
            height: 0.07 * root.fontSize
            radius: 3
            color: root.accent
        }
    }
}
