import QtQuick
import Qt5Compat.GraphicalEffects
import Tallowen.Core
import Tallowen.Kit
import Tallowen.NowPlaying

// The "Play on" popover over the whole window: a light barrier that closes it on a click outside,
// and the panel above the button that opened it, growing out of the window's bottom edge below
// the button. Its picker starts empty at every opening and looks for outputs once. The keyboard
// moves into it when it opens, Tab goes round its rows while it shows, and when it closes the
// focus goes back where it was.
FocusScope {
    id: popover

    property real buttonCentreX: 0
    property Item focusBefore: null
    property real buttonTop: 0
    property real t: 0
    property bool opening: true
    readonly property int duration: KitEnvironment.reduceMotion ? 1 : 300
    readonly property alias picker: picker
    readonly property point origin: picker.scaleOrigin(buttonCentreX, width, height)

    signal closed()

    objectName: "outputPickerPopover"
    anchors.fill: parent
    z: 900000
    // While it shows, Space and the other shortcuts leave the keys to it.
    OverlayLayer.modal: opening
    opacity: picker.transitionOpacity(t)

    function close() {
        if (!opening)
            return
        opening = false
        picker.shown = false
        openRun.stop()
        closeRun.from = t
        closeRun.duration = Math.max(1, duration * t)
        closeRun.start()
    }

    Component.onCompleted: {
        openRun.start()
        picker.refresh()
    }

    OutputPickerModel {
        id: picker
        store: AppStore
        spotifyLinked: KitEnvironment.spotifyConnected
        onCloseRequested: popover.close()
    }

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
            if (Kit.holdsFocus(popover) && popover.focusBefore)
                popover.focusBefore.forceActiveFocus(Qt.PopupFocusReason)
            popover.closed()
        }
    }

    Keys.onEscapePressed: popover.close()

    FocusTrap {}

    // The barrier: a click outside the panel closes it without a change.
    Rectangle {
        objectName: "outputPickerBarrier"
        anchors.fill: parent
        color: "#14000000"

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
        transform: Scale {
            origin.x: popover.origin.x
            origin.y: popover.origin.y
            xScale: picker.transitionScale(popover.t, popover.opening)
            yScale: xScale
        }

        DropShadow {
            anchors.fill: card
            source: card
            verticalOffset: 16
            radius: 40
            samples: 49
            color: "#2E6B4A22"
        }

        Rectangle {
            id: card
            objectName: "outputPickerPanel"
            readonly property real maxHeight: picker.panelMaxHeight(popover.buttonTop)
            x: picker.panelLeft(popover.buttonCentreX, popover.width)
            y: popover.buttonTop - 12 - height
            width: picker.panelWidth(popover.width)
            height: Math.min(content.implicitHeight, maxHeight)
            radius: 26
            color: "#FCF9F4"
            border.width: 1
            border.color: "#EDE2D2"

            Accessible.role: Accessible.Dialog
            Accessible.name: "Play on"

            // The panel takes its own clicks: only the barrier closes.
            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.AllButtons
            }

            OutputPicker {
                id: content
                anchors.fill: parent
                picker: picker
                layer.enabled: true
                layer.effect: OpacityMask {
                    maskSource: Rectangle {
                        width: card.width
                        height: card.height
                        radius: card.radius
                    }
                }
            }
        }
    }
}
