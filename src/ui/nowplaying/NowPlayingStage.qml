import QtQuick
import Qt5Compat.GraphicalEffects
import Tallowen.Core
import Tallowen.Kit
import Tallowen.NowPlaying

// The open overlay's content: the heading with Close, the Up Next / Lyrics switch, the big cover
// with its glow and the record that slides out from behind it, the controls, and Up Next or the
// lyrics, with the song effects over the whole window. Queue mode and lyrics mode trade places in
// 650 ms; everything follows the Player, the store and the cover's backdrop.
Item {
    id: root

    property track track
    property NowPlayingGeometry geometry: null
    property bool fullyOpen: false
    property PlayerInterface player: AppStore.player

    readonly property bool playing: !!player && player.state === PlayState.Playing
    readonly property bool animate: !AppStore.reduceMotion
    readonly property bool lite: KitEnvironment.quality === KitEnvironment.Lite
    readonly property bool full: KitEnvironment.quality === KitEnvironment.Full
    readonly property bool lyricsOpen: AppStore.lyricsOpen
    property var backdrop: null
    readonly property color accent: backdrop ? backdrop.accent : "#F2D8A7"

    // 0 in queue mode, 1 in lyrics mode.
    property real mode: lyricsOpen ? 1 : 0
    Behavior on mode {
        NumberAnimation {
            duration: root.animate ? 650 : 1
            easing.type: Easing.Bezier
            easing.bezierCurve: [0.645, 0.045, 0.355, 1.0, 1, 1]
        }
    }

    readonly property rect queueCover: geometry ? geometry.queueCoverRect : Qt.rect(0, 0, 0, 0)
    readonly property rect lyricsCover: geometry ? geometry.lyricsCoverRect : Qt.rect(0, 0, 0, 0)
    // The cover's place at this moment, and where the controls start.
    readonly property rect coverRect: Qt.rect(lerp(queueCover.x, lyricsCover.x, mode), lerp(queueCover.y, lyricsCover.y, mode),
                                              lerp(queueCover.width, lyricsCover.width, mode),
                                              lerp(queueCover.height, lyricsCover.height, mode))
    readonly property real cw: coverRect.width
    readonly property real controlsLeft: geometry ? lerp(geometry.queueControlsLeft, geometry.lyricsControlsLeft, mode) : 0
    readonly property real controlsWidth: geometry ? geometry.controlsWidth : 300
    readonly property var keepOut: {
        if (!geometry)
            return []
        const w = width
        const h = height
        const side = mode >= 0.5 ? Qt.rect(geometry.lyricsRect.x, 0.27 * h, w - 16 - geometry.lyricsRect.x, 0.46 * h)
                                 : geometry.upNextRect
        return [
            Qt.rect(coverRect.x - 16, coverRect.y - 16, coverRect.width + 32, coverRect.height + 32),
            Qt.rect(controlsLeft, 0.2 * h, controlsWidth, 0.62 * h),
            side,
            Qt.rect(0, 0, 320, 84),
            Qt.rect(w / 2 - 150, 46 - 36, 300, 72),
            Qt.rect(w - 160, 0, 160, 60)
        ]
    }

    function lerp(a, b, t) { return a + (b - a) * t }

    function refreshBackdrop() {
        backdrop = track.artwork ? CoverBackdropCache.lookupForView(track.artwork) : null
    }

    objectName: "nowPlayingStage"
    onTrackChanged: refreshBackdrop()
    Component.onCompleted: refreshBackdrop()

    Connections {
        target: CoverBackdropCache
        function onChanged() { root.refreshBackdrop() }
    }

    SongEffectsLayer {
        anchors.fill: parent
        songId: root.track.id
        accent: root.accent
        keepOut: root.keepOut
        enabled: root.fullyOpen && root.playing && root.animate && !root.lite
    }

    NowPlayingTabs {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 26
        lyrics: root.lyricsOpen
        onChangeRequested: lyrics => AppStore.lyricsOpen = lyrics
    }

    Row {
        objectName: "nowPlayingHeading"
        x: 28
        y: 22
        spacing: 0

        RoundIconButton {
            objectName: "nowPlayingClose"
            anchors.verticalCenter: parent.verticalCenter
            size: 42
            glyph: "chevron-down"
            label: "Close"
            onAction: AppStore.closeNowPlaying()
        }

        Item { width: 14; height: 1 }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "N O W   P L A Y I N G"
            color: "#CCFFFFFF"
            font.pixelSize: 11
            font.weight: Font.ExtraBold
            Accessible.role: Accessible.Heading
            Accessible.name: "Now playing"
        }

        Item { width: 10; height: 1 }

        EqualizerBadge {
            anchors.verticalCenter: parent.verticalCenter
            accent: root.accent
            animating: root.playing && root.animate && root.full
        }
    }

    // The cover's colours shine around it, brighter while it plays.
    Image {
        objectName: "coverGlow"
        visible: !!root.backdrop
        x: root.coverRect.x - 0.32 * root.cw + 0.12 * root.cw
        y: root.coverRect.y - 0.32 * root.cw + 0.06 * root.cw
        width: root.cw * 1.64
        height: root.cw * 1.64
        source: root.backdrop ? root.backdrop.square : ""
        smooth: true
        property real brightness: root.playing ? 1 : 0.55
        Behavior on brightness { NumberAnimation { duration: root.animate ? 600 : 1; easing.type: Easing.InOutQuad } }
        opacity: brightness * 140 / 255
    }

    VinylRecord {
        objectName: "stageRecord"
        visible: root.mode < 1
        track: root.track
        spinning: root.playing && root.animate && !root.lite && !root.lyricsOpen
        opacity: Math.max(0, Math.min(1, 1 - 1.4 * root.mode))
        readonly property bool out: root.playing && !root.lyricsOpen
        width: 0.94 * root.cw
        height: width
        x: root.coverRect.x + (out ? 0.44 : 0.05) * root.cw
        y: root.coverRect.y + (root.cw - width) / 2
        Behavior on x {
            enabled: !root.modeMoving
            NumberAnimation {
                duration: root.animate ? 750 : 1
                easing.type: Easing.Bezier
                easing.bezierCurve: root.playing ? [0.175, 0.885, 0.32, 1.275, 1, 1] : [0.645, 0.045, 0.355, 1.0, 1, 1]
            }
        }
    }

    // The mode animation moves the record with the cover; only its own slide animates on its own.
    readonly property bool modeMoving: mode > 0 && mode < 1

    Item {
        id: coverHolder
        objectName: "stageCover"
        x: root.coverRect.x
        y: root.coverRect.y
        width: root.cw
        height: root.cw
        opacity: root.fullyOpen ? 1 : 0
        transformOrigin: Item.Center
        scale: root.playing ? 1 : 0.9
        Behavior on scale {
            NumberAnimation {
                duration: root.animate ? 650 : 1
                easing.type: Easing.Bezier
                easing.bezierCurve: root.playing ? [0.175, 0.885, 0.32, 1.275, 1, 1] : [0.215, 0.61, 0.355, 1.0, 1, 1]
            }
        }

        Rectangle {
            id: shadowShape
            anchors.fill: parent
            radius: 22
            color: "#000000"
            visible: false
        }

        DropShadow {
            anchors.fill: parent
            source: shadowShape
            verticalOffset: 20
            radius: 34
            samples: 41
            color: "#66000000"
        }

        // The song before fades out under the new one.
        NowPlayingCover {
            id: oldCover
            side: root.cw
            cornerRadius: 22
            opacity: 0
            visible: opacity > 0
        }

        NowPlayingCover {
            id: cover
            side: root.cw
            cornerRadius: 22
            track: root.track
            property string shownId: root.track.id
            onShownIdChanged: {
                oldCover.track = previousTrack
                previousTrack = root.track
                coverSwap.restart()
            }
            property track previousTrack
            Component.onCompleted: previousTrack = root.track
        }

        ParallelAnimation {
            id: coverSwap
            NumberAnimation {
                target: cover; property: "opacity"; from: 0; to: 1; duration: root.animate ? 420 : 1
                easing.type: Easing.Bezier; easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1, 1]
            }
            NumberAnimation { target: oldCover; property: "opacity"; from: 1; to: 0; duration: root.animate ? 420 : 1 }
        }
    }

    Item {
        x: root.controlsLeft
        width: root.controlsWidth
        height: root.height

        NowPlayingControls {
            width: parent.width
            anchors.verticalCenter: parent.verticalCenter
            track: root.track
            accent: root.accent
            windowHeight: root.height
            player: root.player
        }
    }

    Loader {
        active: root.mode < 1 && !!root.geometry
        x: root.geometry ? root.geometry.upNextRect.x + 60 * root.mode : 0
        y: root.geometry ? root.geometry.upNextRect.y : 0
        width: root.geometry ? root.geometry.upNextRect.width : 0
        height: root.geometry ? root.geometry.upNextRect.height : 0
        opacity: Math.max(0, Math.min(1, 1 - 1.6 * root.mode))
        sourceComponent: UpNextPanel {
            track: root.track
            accent: root.accent
            player: root.player
        }
    }

    Loader {
        active: root.mode > 0 && !!root.geometry
        x: root.geometry ? root.geometry.lyricsRect.x + 60 * (1 - root.mode) : 0
        y: root.geometry ? root.geometry.lyricsRect.y : 0
        width: root.geometry ? root.geometry.lyricsRect.width : 0
        height: root.geometry ? root.geometry.lyricsRect.height : 0
        opacity: root.mode < 1 ? Math.max(0, Math.min(1, (root.mode - 0.3) / 0.7)) : 1
        sourceComponent: LyricsPanel {
            track: root.track
            accent: root.accent
            player: root.player
        }
    }
}
