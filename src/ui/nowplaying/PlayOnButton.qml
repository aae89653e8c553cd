import QtQuick
import Tallowen.Core
import Tallowen.Kit
import Tallowen.NowPlaying

// The group of speakers that opens the "Play on" panel above it: outlined while songs play on the
// default output, filled and golden while a Connect device or another output is chosen.
HoverTooltip {
    id: root

    property PlayerInterface player: AppStore.player
    // White on the now-playing overlay's dark ground; the player bar's light style otherwise.
    property bool onDark: false
    property real iconSize: 20
    property Item popover: null
    readonly property alias state: buttonState

    objectName: "playOnButton"
    implicitWidth: iconSize + 8
    implicitHeight: 31
    message: buttonState.tooltip

    PlayOnButtonModel {
        id: buttonState
        player: root.player
    }

    // The popover lives in the app's overlay layer; it goes with the button.
    Component.onDestruction: if (popover) popover.destroy()

    function openPicker() {
        const layer = Kit.overlayLayerOf(root)
        if (!layer || popover)
            return
        const box = root.mapToItem(layer, 0, 0)
        popover = popoverComponent.createObject(layer, {
            buttonCentreX: box.x + root.width / 2,
            buttonTop: box.y,
            focusBefore: Kit.focusHolderOf(root)
        })
        popover.forceActiveFocus(Qt.PopupFocusReason)
    }

    HoverScale {
        id: press
        objectName: "playOnPress"
        anchors.fill: parent
        implicitWidth: root.iconSize + 8
        implicitHeight: 31
        hoverScale: 1.12
        tappable: true
        onTapped: root.openPicker()

        Accessible.name: buttonState.tooltip

        OutputGlyphPainter {
            objectName: "playOnIcon"
            anchors.centerIn: parent
            width: root.iconSize
            height: root.iconSize
            glyph: "speakers"
            filled: buttonState.active
            colour: buttonState.active ? (root.onDark ? "#F3D08E" : "#E2AB56")
                  : root.onDark ? (press.hovered ? "#FFFFFF" : "#CCFFFFFF")
                  : (press.hovered ? "#292822" : "#8A8478")
        }
    }

    Component {
        id: popoverComponent

        OutputPickerPopover {
            onClosed: {
                if (root.popover === this)
                    root.popover = null
                destroy()
            }
        }
    }
}
