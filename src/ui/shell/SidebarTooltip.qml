import QtQuick
import Tallowen.Kit

// The sidebar's tooltip: the label in a bubble beside the rail, 64 px from the rail's left edge,
// level with the item, once the pointer has rested on the item for a moment.
Item {
    id: root

    property string message
    // The rail the bubble stands beside.
    property Item rail: null
    readonly property alias shown: timing.shown

    HoverTooltipState {
        id: timing
        waitDuration: 350
        onShownChanged: root.place()
    }

    HoverHandler {
        onHoveredChanged: hovered ? timing.pointerEntered() : timing.pointerExited()
    }
    PointHandler {
        acceptedButtons: Qt.AllButtons
        onActiveChanged: if (active) timing.pointerPressed()
    }

    function place() {
        if (!bubble.parent)
            return
        const centre = root.mapToItem(bubble.parent, 0, root.height / 2)
        const railLeft = root.rail ? root.rail.mapToItem(bubble.parent, 0, 0).x : centre.x
        bubble.x = railLeft + 64
        bubble.y = centre.y - bubble.height / 2
    }

    Rectangle {
        id: bubble
        objectName: "sidebarTooltip"
        parent: root.Window.window ? Kit.overlayLayerOf(root) : root
        z: 1000000
        enabled: false
        visible: timing.shown
        opacity: timing.bubbleOpacity
        Accessible.role: Accessible.ToolTip
        Accessible.name: root.message
        width: label.implicitWidth + 20
        height: label.implicitHeight + 12
        radius: 8
        color: "#2B2620"

        Text {
            id: label
            anchors.centerIn: parent
            text: root.message
            textFormat: Text.PlainText
            color: "#FFFEFA"
            font.pixelSize: 13
            font.weight: Font.DemiBold
        }
    }
}
