import QtQuick
import QtTest
import Tallowen.Kit

Item {
    id: top
    width: 400
    height: 300

    property int clicks: 0

    HoverTooltip {
        id: tip
        x: 150
        y: 150
        width: 60
        height: 30
        message: "Play"

        Rectangle {
            anchors.fill: parent
            color: "grey"
            MouseArea {
                anchors.fill: parent
                onClicked: top.clicks++
            }
        }
    }

    Component {
        id: tooltipComponent
        HoverTooltip {
            x: 20
            y: 20
            width: 40
            height: 20
            message: "Gone"
        }
    }

    // A window button's size with its longest tooltip.
    Component {
        id: edgeTipComponent
        HoverTooltip {
            width: 30
            height: 32
            message: "Resize: normal window (F11)"
            Rectangle { anchors.fill: parent; color: "tan" }
        }
    }

    TestCase {
        name: "HoverTooltip"
        when: windowShown

        function init() {
            mouseMove(top, 5, 5)
            kitTest.advance(1000)
            kitTest.freshKit()
            top.clicks = 0
            verify(!tip.timing.shown)
        }

        function showFully() {
            mouseMove(tip, 10, 10)
            kitTest.advance(380)
            kitTest.advance(200)
            compare(tip.timing.appearance, 1)
        }

        function test_showsAfterTheWaitAndRises() {
            mouseMove(tip, 10, 10)
            verify(tip.timing.waiting)
            kitTest.advance(379)
            verify(!tip.timing.shown)
            kitTest.advance(1)
            verify(tip.timing.shown)
            verify(tip.bubble.visible)
            compare(tip.timing.appearance, 0)
            kitTest.advance(48)
            verify(tip.timing.appearance > 0.3 && tip.timing.appearance < 0.6)
            kitTest.advance(64)
            compare(tip.timing.appearance, 1)
            compare(tip.timing.lift, 0)
            compare(tip.timing.bubbleScale, 1)
            compare(tip.timing.bubbleOpacity, 1)
            // Bottom centre 8 px above the top centre of the content.
            const anchor = tip.mapToItem(tip.bubble.parent, tip.width / 2, 0)
            compare(tip.bubble.x + tip.bubble.width / 2, anchor.x)
            compare(tip.bubble.y + tip.bubble.height, anchor.y - 8)
        }

        function test_leavingWhileWaitingShowsNothing() {
            mouseMove(tip, 10, 10)
            kitTest.advance(200)
            mouseMove(top, 5, 5)
            verify(!tip.timing.waiting)
            kitTest.advance(1000)
            verify(!tip.timing.shown)
        }

        function test_reduceMotionShowsAtOnceButStillFades() {
            KitEnvironment.reduceMotion = true
            mouseMove(tip, 10, 10)
            kitTest.advance(380)
            verify(tip.timing.shown)
            compare(tip.timing.appearance, 1)
            mouseMove(top, 5, 5)
            kitTest.advance(128)
            verify(tip.timing.shown)
            verify(tip.timing.appearance > 0.4 && tip.timing.appearance < 0.6)
            kitTest.advance(131)
            verify(tip.timing.shown)
            kitTest.advance(1)
            verify(!tip.timing.shown)
            compare(tip.timing.appearance, 0)
        }

        function test_outAndStraightBackInFadesThenShowsAgain() {
            showFully()
            mouseMove(top, 5, 5)
            mouseMove(tip, 10, 10)
            // The fade-out goes on and removes the bubble...
            kitTest.advance(260)
            verify(!tip.timing.shown)
            // ...and the new wait, from the re-entry, brings it back from 0.
            kitTest.advance(119)
            verify(!tip.timing.shown)
            kitTest.advance(1)
            verify(tip.timing.shown)
            compare(tip.timing.appearance, 0)
            kitTest.advance(120)
            compare(tip.timing.appearance, 1)
        }

        function test_pressHidesAtOnceAndPassesTheClickOn() {
            showFully()
            mouseClick(tip, 10, 10)
            verify(!tip.timing.shown)
            compare(tip.timing.appearance, 0)
            compare(top.clicks, 1)

            // A press also cancels a pending bubble.
            mouseMove(top, 5, 5)
            mouseMove(tip, 12, 12)
            kitTest.advance(100)
            mousePress(tip, 12, 12)
            mouseRelease(tip, 12, 12)
            verify(!tip.timing.waiting)
            kitTest.advance(1000)
            verify(!tip.timing.shown)
            compare(top.clicks, 2)
        }

        function test_staysInsideTheWindowAtEveryEdge_data() {
            return [
                { tag: "top left", x: 0, y: 0, below: true },
                { tag: "top, 10 px down", x: 185, y: 10, below: true },
                { tag: "top right", x: 370, y: 10, below: true },
                { tag: "left", x: 0, y: 134, below: false },
                { tag: "right", x: 370, y: 134, below: false },
                { tag: "bottom left", x: 0, y: 268, below: false },
                { tag: "bottom right", x: 370, y: 268, below: false }
            ]
        }

        function test_staysInsideTheWindowAtEveryEdge(data) {
            const button = createTemporaryObject(edgeTipComponent, top, { x: data.x, y: data.y })
            mouseMove(button, 15, 16)
            kitTest.advance(380)
            kitTest.advance(200)
            const bubble = button.bubble
            verify(bubble.visible)
            compare(bubble.below, data.below)
            const box = bubble.mapToItem(null, 0, 0, bubble.width, bubble.height)
            const child = button.mapToItem(null, 0, 0, button.width, button.height)
            verify(box.x >= 0 && box.x + box.width <= top.width, "inside at the sides: " + box.x)
            verify(box.y >= 0 && box.y + box.height <= top.height, "inside at the top and bottom: " + box.y)
            // The arrow's tip 8 px from the button, on the side the bubble opens, pointing at its centre.
            if (data.below)
                compare(box.y, child.y + child.height + 8)
            else
                compare(box.y + box.height, child.y - 8)
            compare(box.x + bubble.arrowX, child.x + child.width / 2)
        }

        function test_goneBeforeTheWaitEndsShowsNothing() {
            const gone = createTemporaryObject(tooltipComponent, top)
            mouseMove(gone, 5, 5)
            verify(gone.timing.waiting)
            gone.destroy()
            wait(0)
            kitTest.advance(1000)
        }
    }
}
