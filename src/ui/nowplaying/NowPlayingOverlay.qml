import QtQuick
import Qt5Compat.GraphicalEffects
import Tallowen.Core
import Tallowen.Kit
import Tallowen.NowPlaying

// The full-window now-playing view over everything. It is open while the store says so and a song
// is loaded. Opening grows a panel out of the player bar to the window, its corners straightening,
// reveals the backdrop and the stage through it while a light wash fades off, and flies the cover
// from the bar's record to the stage; closing runs the same backwards, and either turns round
// where it is. Nothing of it exists while it rests closed.
FocusScope {
    id: root

    property PlayerInterface player: AppStore.player
    // The player bar and its record, which the panel grows from and the cover flies from.
    property Item barItem: null
    property Item recordItem: null

    readonly property bool hasTrack: !!player && player.hasCurrentTrack
    readonly property alias motion: motion
    readonly property alias geometry: geometry
    // The overlay covers the whole window at rest: the shell takes its content off stage.
    readonly property bool fullyOpen: motion.fullyOpen
    // Some of it is on screen (opening, open or closing): the shell keeps its background still.
    readonly property bool shown: motion.onScreen
    // The rectangles last measured, in the overlay's coordinates; empty until one is found.
    property rect barRect: Qt.rect(0, 0, 0, 0)
    // Where the keyboard focus was before the overlay opened; it goes back there on closing.
    property Item focusBefore: null
    property rect recordRect: Qt.rect(0, 0, 0, 0)
    readonly property rect sourceRect: barRect.width > 0 ? barRect : motion.fallbackSource(width, height)
    readonly property real t: motion.progress
    readonly property real reveal: motion.reveal(t)
    readonly property rect panel: motion.panelRect(sourceRect, width, height, t)

    objectName: "nowPlayingOverlay"
    visible: shown && hasTrack

    NowPlayingOpenMotion {
        id: motion
        wanted: AppStore.nowPlayingOpen && root.hasTrack
        animate: !AppStore.reduceMotion
        onOpeningStarted: {
            root.measure()
            if (!Kit.holdsFocus(root) && Kit.focusHolderOf(root))
                root.focusBefore = Kit.focusHolderOf(root)
            Qt.callLater(() => { if (root.shown) root.forceActiveFocus() }) // qmllint disable type
        }
        onClosingStarted: {
            root.measure()
            if (Kit.holdsFocus(root) && root.focusBefore)
                root.focusBefore.forceActiveFocus()
            root.focusBefore = null
        }
    }

    NowPlayingGeometry {
        id: geometry
        windowWidth: root.width
        windowHeight: root.height
    }

    function measured(item) {
        if (!item || !item.visible || item.width <= 0 || item.height <= 0 || !item.parent)
            return null
        const r = item.mapToItem(root, 0, 0, item.width, item.height)
        return Qt.rect(r.x, r.y, r.width, r.height)
    }

    function measure() {
        const bar = measured(barItem)
        if (bar)
            barRect = bar
        const record = measured(recordItem)
        if (record)
            recordRect = record
    }

    FocusTrap {}

    Keys.onEscapePressed: event => {
        AppStore.closeNowPlaying()
        event.accepted = true
    }

    // Everything under the overlay stays untouchable while it shows.
    MouseArea {
        anchors.fill: parent
        enabled: root.visible
        acceptedButtons: Qt.LeftButton | Qt.RightButton | Qt.MiddleButton
        onWheel: wheel => wheel.accepted = true
    }

    Loader {
        id: content
        anchors.fill: parent
        active: root.shown && root.hasTrack
        sourceComponent: Item {
            id: frame
            // The growing panel is a window onto a layer that stays put.
            Item {
                id: panel
                objectName: "nowPlayingPanel"
                x: root.panel.x
                y: root.panel.y
                width: root.panel.width
                height: root.panel.height
                clip: true
                readonly property real radius: motion.panelRadius(root.t)
                layer.enabled: radius > 0.5
                layer.effect: OpacityMask {
                    maskSource: Rectangle { width: panel.width; height: panel.height; radius: panel.radius; antialiasing: true }
                }

                Item {
                    x: -panel.x
                    y: -panel.y
                    width: root.width
                    height: root.height

                    CoverBackdrop {
                        anchors.fill: parent
                        track: root.player.currentTrack
                        playing: root.player.state === PlayState.Playing
                    }

                    NowPlayingStage {
                        width: root.width
                        height: root.height
                        y: 28 * (1 - root.reveal)
                        track: root.player.currentTrack
                        geometry: root.geometry
                        fullyOpen: motion.fullyOpen
                        player: root.player
                        enabled: motion.fullyOpen
                    }

                    Rectangle {
                        objectName: "nowPlayingWash"
                        anchors.fill: parent
                        visible: root.reveal < 1
                        color: "#FCF9F4"
                        opacity: 1 - root.reveal
                    }
                }
            }

            CoverFlight {
                visible: !motion.fullyOpen
                motion: root.motion
                track: root.player.currentTrack
                from: root.recordRect.width > 0 ? root.recordRect : root.sourceRect
                to: AppStore.lyricsOpen ? geometry.lyricsCoverRect
                                        : geometry.queueCoverRectFor(root.player.state === PlayState.Playing)
                t: root.t
            }
        }
    }
}
