import QtQuick
import Qt5Compat.GraphicalEffects
import Tallowen.Core
import Tallowen.Kit

// The blurred cover behind the whole overlay, drifting slowly while a song plays in the full
// performance mode. In lite mode, and until the cover's backdrop is made, a diagonal gradient of
// the song's placeholder colour stands in. A new backdrop cross-fades over the old one.
Item {
    id: root

    property track track
    property bool playing: false

    readonly property bool lite: KitEnvironment.quality === KitEnvironment.Lite
    readonly property color base: Kit.placeholderColorFor(track.id)
    readonly property color dark: Qt.tint(base, "#80000000")
    // The backdrop's wide image address, or empty while there is none (always in lite mode).
    property string wideSource: ""
    readonly property bool showsImage: wideSource !== ""
    readonly property alias drift: drift

    objectName: "coverBackdrop"
    clip: true

    function refresh() {
        const found = lite || !track.artwork ? null : CoverBackdropCache.lookupForView(track.artwork)
        show(found ? String(found.wide) : "")
    }

    // One backdrop replacing another cross-fades; from or to the gradient the change is immediate.
    function show(source) {
        if (source === wideSource)
            return
        const before = wideSource
        wideSource = source
        if (before !== "" && source !== "") {
            previous.source = before
            previous.opacity = 1
            fadeIn.restart()
        } else {
            fadeIn.stop()
            previous.source = ""
            previous.opacity = 0
            current.opacity = 1
        }
    }

    onTrackChanged: refresh()
    onLiteChanged: refresh()
    Component.onCompleted: refresh()

    Connections {
        target: CoverBackdropCache
        function onChanged() { root.refresh() }
    }

    LoopAnimation {
        id: drift
        period: 40000
        running: KitEnvironment.quality === KitEnvironment.Full && !KitEnvironment.reduceMotion && root.playing
                 && KitEnvironment.userActive && root.visible && root.Stage.active
    }

    LinearGradient {
        objectName: "backdropGradient"
        anchors.fill: parent
        visible: !root.showsImage
        start: Qt.point(0, 0)
        end: Qt.point(width, height)
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.tint(root.base, "#40000000") }
            GradientStop { position: 1; color: root.dark }
        }
    }

    Item {
        id: drifting
        anchors.fill: parent
        visible: root.showsImage
        readonly property real a: 2 * Math.PI * drift.phase

        transform: [
            Translate { x: 30 * Math.sin(drifting.a); y: 20 * Math.cos(drifting.a) },
            Rotation {
                origin.x: drifting.width / 2
                origin.y: drifting.height / 2
                angle: 0.03 * Math.sin(drifting.a) * 180 / Math.PI
            },
            Scale {
                origin.x: drifting.width / 2
                origin.y: drifting.height / 2
                xScale: 1.22 + 0.03 * Math.sin(2 * drifting.a)
                yScale: xScale
            }
        ]

        // Two layers: the new backdrop fades in over the one it replaces.
        Image {
            id: previous
            anchors.fill: parent
            fillMode: Image.PreserveAspectCrop
            smooth: true
            opacity: 0
        }

        Image {
            id: current
            objectName: "backdropImage"
            anchors.fill: parent
            fillMode: Image.PreserveAspectCrop
            smooth: true
            source: root.wideSource
        }

        NumberAnimation {
            id: fadeIn
            target: current
            property: "opacity"
            from: 0
            to: 1
            duration: 800
            onFinished: {
                previous.opacity = 0
                previous.source = ""
            }
        }
    }
}
