import QtQuick
import Tallowen.Core
import Tallowen.Kit
import Tallowen.NowPlaying

// The moon in the player bar: outlined without a timer, gold with the minutes left (or "end")
// while one runs. A tap opens the sleep-timer panel in a popover above it.
HoverTooltip {
    id: root

    property PlayerInterface player: null
    readonly property alias timer: timer
    property Item popover: null

    objectName: "sleepTimerButton"
    width: button.width
    height: 31
    message: timer.tooltipText

    // The Player's sleep timer; none without a Player.
    readonly property SleepTimer sleep: player ? player.sleepTimer : null

    SleepTimerModel {
        id: timer
        remainingMs: root.remainingMs() // qmllint disable type
        endOfSong: !!root.sleep && root.sleep.sleepAtSongEnd
        hasTrack: !!root.player && root.player.hasCurrentTrack
    }

    // Read again whenever the timer notifies: it starts, stops, or its minutes left change.
    function remainingMs() {
        if (!sleep)
            return -1
        sleep.active
        sleep.sleepMinutesLeft
        const remaining = sleep.remainingMs()
        return remaining === null || remaining === undefined ? -1 : remaining
    }

    // A choice of the panel: minutes, -1 for the end of the song, 0 for off.
    function apply(value) {
        if (!sleep)
            return
        if (value === -1)
            sleep.setSleepTimer(0, true)
        else
            sleep.setSleepTimer(value > 0 ? value * 60000 : 0, false)
    }

    // The popover lives in the app's overlay layer; it goes with the button.
    Component.onDestruction: if (popover) popover.destroy()

    function openPanel() {
        const layer = Kit.overlayLayerOf(root)
        if (!layer || popover)
            return
        const box = root.mapToItem(layer, 0, 0)
        popover = popoverComponent.createObject(layer, {
            buttonCentreX: box.x + root.width / 2,
            buttonTop: box.y,
            focusBefore: Kit.focusHolderOf(root)
        })
        // The keyboard moves into the panel and, when it closes, back to where it was.
        popover.forceActiveFocus(Qt.PopupFocusReason)
    }

    PlayerBarButton {
        id: button
        objectName: "sleepTimerPress"
        width: moonRow.width + 8
        height: 31
        hoverScale: 1.15
        onAction: root.openPanel()
        Accessible.name: timer.tooltipText
        Accessible.description: timer.active ? timer.chipText : ""

        Row {
            id: moonRow
            anchors.centerIn: parent
            spacing: 3

            PlayerBarGlyphPainter {
                objectName: "moonIcon"
                anchors.verticalCenter: parent.verticalCenter
                width: 19
                height: 19
                glyph: timer.active ? "moon-filled" : "moon"
                colour: timer.active ? "#E2AB56" : button.tone
            }

            Text {
                objectName: "sleepChip"
                anchors.verticalCenter: parent.verticalCenter
                visible: timer.active
                text: timer.chipText
                color: "#E2AB56"
                font.pixelSize: 11
                font.weight: Font.ExtraBold
            }
        }
    }

    Component {
        id: popoverComponent

        FocusScope {
            id: popover

            property real buttonCentreX: 0
            property real buttonTop: 0
            property Item focusBefore: null
            property real t: 0
            property bool opening: true
            readonly property real d: timer.transitionProgress(t, opening)
            readonly property int duration: KitEnvironment.reduceMotion ? 1 : 460
            readonly property real panelLeft: timer.panelLeft(buttonCentreX, width)

            objectName: "sleepTimerPopover"
            anchors.fill: parent
            z: 900000
            // While it shows, Space and the other shortcuts leave the keys to it; Tab goes round its
            // choices and Escape closes it.
            OverlayLayer.modal: opening
            Keys.onEscapePressed: close()

            FocusTrap {}

            function close() {
                if (!opening)
                    return
                opening = false
                openRun.stop()
                closeRun.from = t
                closeRun.duration = Math.max(1, duration * t)
                closeRun.start()
            }

            Component.onCompleted: openRun.start()

            NumberAnimation {
                id: openRun
                target: popover
                property: "t"
                from: 0
                to: 1
                duration: popover.duration
            }

            NumberAnimation {
                id: closeRun
                target: popover
                property: "t"
                to: 0
                onFinished: {
                    if (root.popover === popover)
                        root.popover = null
                    if (Kit.holdsFocus(popover) && popover.focusBefore)
                        popover.focusBefore.forceActiveFocus(Qt.PopupFocusReason)
                    popover.destroy()
                }
            }

            // The barrier: a click outside the panel closes it without a change.
            Rectangle {
                objectName: "sleepTimerBarrier"
                anchors.fill: parent
                color: "#000000"
                opacity: 0.06 * popover.t

                Accessible.role: Accessible.Button
                Accessible.name: "Close"
                Accessible.onPressAction: popover.close()

                MouseArea {
                    anchors.fill: parent
                    acceptedButtons: Qt.AllButtons
                    hoverEnabled: true
                    onClicked: popover.close()
                    onWheel: wheel => wheel.accepted = true
                }
            }

            Item {
                anchors.fill: parent
                opacity: timer.transitionOpacity(popover.t)
                transform: [
                    Scale {
                        origin.x: panel.x + Math.max(0, Math.min(panel.width, panel.anchorX))
                        origin.y: panel.y + 1.125 * panel.height
                        xScale: 0.12 + 0.88 * popover.d
                        yScale: 0.12 + 0.88 * popover.d
                    },
                    Translate { y: (1 - popover.d) * 22 }
                ]

                SleepTimerPanel {
                    id: panel
                    x: popover.panelLeft
                    y: popover.buttonTop - 14 - height
                    height: implicitHeight
                    anchorX: popover.buttonCentreX - popover.panelLeft
                    timer: root.timer
                    onChosen: value => root.apply(value)
                    onCloseRequested: popover.close()
                }
            }
        }
    }
}
