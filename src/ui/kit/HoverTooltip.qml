import QtQuick
import Qt5Compat.GraphicalEffects
import Tallowen.Kit

// Wraps any content and shows `message` in a bubble above it once the pointer has rested on it.
// It never takes the content's pointer events and sets no cursor.
Item {
    id: root

    property string message
    property alias waitDuration: timing.waitDuration
    default property alias content: holder.data
    readonly property alias timing: timing
    readonly property alias bubble: bubble

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    HoverTooltipState {
        id: timing
        onShownChanged: root.placeBubble()
    }

    Item {
        id: holder
        width: root.width
        height: root.height
    }

    // Above the content, so it sees every press first, but only watches: the press goes on down.
    Item {
        anchors.fill: parent
        z: 1

        HoverHandler {
            onHoveredChanged: hovered ? timing.pointerEntered() : timing.pointerExited()
        }
        PointHandler {
            acceptedButtons: Qt.AllButtons
            onActiveChanged: if (active) timing.pointerPressed()
        }
    }

    function placeBubble() {
        const layer = bubble.parent
        if (!layer || layer === root)
            return
        const child = root.mapToItem(layer, 0, 0, root.width, root.height)
        const placement = Kit.tooltipPlacement(child, Qt.size(bubble.width, bubble.height),
                                               Qt.size(layer.width, layer.height))
        bubble.x = placement.x
        bubble.y = placement.y
        bubble.below = placement.below
        bubble.arrowX = placement.arrowX
    }

    // In the app's overlay layer, above every page. Near the top of the window it opens below its
    // content instead, the arrow pointing up.
    Item {
        id: bubble
        objectName: "tooltipBubble"
        parent: root.Window.window ? Kit.overlayLayerOf(root) : root
        z: 1000000
        enabled: false
        visible: timing.shown
        Accessible.role: Accessible.ToolTip
        Accessible.name: root.message
        width: box.width
        height: box.height + arrow.height
        opacity: timing.bubbleOpacity

        property bool below: false
        property real arrowX: width / 2

        // It grows from the arrow's tip and moves away from the content as it appears.
        transform: [
            Scale {
                origin.x: bubble.arrowX
                origin.y: bubble.below ? 0 : bubble.height
                xScale: timing.bubbleScale
                yScale: timing.bubbleScale
            },
            Translate { y: bubble.below ? -timing.lift : timing.lift }
        ]

        Rectangle {
            id: box
            readonly property var look: Themes.buildAppTheme()
            y: bubble.below ? arrow.height : 0
            width: label.implicitWidth + 2 * look.tooltipPaddingHorizontal
            height: label.implicitHeight + 2 * look.tooltipPaddingVertical
            radius: look.tooltipRadius
            color: look.tooltipFill
            layer.enabled: bubble.visible
            layer.effect: DropShadow {
                verticalOffset: box.look.tooltipShadowOffset.y
                radius: box.look.tooltipShadowBlur
                samples: 25
                color: box.look.tooltipShadowColour
                transparentBorder: true
            }

            Text {
                id: label
                objectName: "tooltipText"
                anchors.centerIn: parent
                text: root.message
                textFormat: Text.PlainText
                color: box.look.tooltipTextColour
                font.family: box.look.fontFamily
                font.pixelSize: box.look.tooltipTextSize
                font.weight: box.look.tooltipTextWeight
                font.letterSpacing: box.look.tooltipLetterSpacing
                lineHeight: 1.2
            }
        }

        TooltipArrowPainter {
            id: arrow
            x: bubble.arrowX - width / 2
            y: bubble.below ? 0 : box.height
            width: 10
            height: 5
            rotation: bubble.below ? 180 : 0
        }
    }

    // The bubble follows its content wherever that moves, frame by frame while it shows.
    FrameAnimation {
        running: bubble.visible
        onTriggered: root.placeBubble()
    }
}
