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
        if (!bubble.parent)
            return
        const anchor = root.mapToItem(bubble.parent, root.width / 2, 0)
        bubble.x = anchor.x - bubble.width / 2
        bubble.y = anchor.y - 8 - bubble.height
    }

    // The top layer of the window, above every page.
    Item {
        id: bubble
        parent: root.Window.window ? root.Window.window.contentItem : root
        z: 1000000
        enabled: false
        visible: timing.shown
        width: column.width
        height: column.height
        opacity: timing.bubbleOpacity
        transform: [
            Scale {
                origin.x: bubble.width / 2
                origin.y: bubble.height
                xScale: timing.bubbleScale
                yScale: timing.bubbleScale
            },
            Translate { y: timing.lift }
        ]

        Column {
            id: column

            Rectangle {
                id: box
                readonly property var look: Themes.buildAppTheme()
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
                anchors.horizontalCenter: parent.horizontalCenter
                width: 10
                height: 5
            }
        }
    }

    // The bubble follows its content wherever that moves, frame by frame while it shows.
    FrameAnimation {
        running: bubble.visible
        onTriggered: root.placeBubble()
    }
}
