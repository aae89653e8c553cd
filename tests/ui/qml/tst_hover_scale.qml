import QtQuick
import QtTest
import Tallowen.Kit

Item {
    id: top
    width: 400
    height: 300

    HoverScale {
        id: pressable
        x: 20
        y: 20
        width: 100
        height: 40
        hoverScale: 1.1
        tappable: true
        Rectangle {
            anchors.fill: parent
            color: pressable.hovered ? "red" : "blue"
        }
    }

    HoverScale {
        id: plain
        x: 20
        y: 120
        width: 100
        height: 40
        hoverScale: 1.2
    }

    SignalSpy { id: pressableTaps; target: pressable; signalName: "tapped" }
    SignalSpy { id: plainTaps; target: plain; signalName: "tapped" }

    TestCase {
        name: "HoverScale"
        when: windowShown

        function init() {
            mouseMove(top, 300, 280)
            kitTest.freshKit()
            pressableTaps.clear()
            plainTaps.clear()
        }

        function test_growsWhileHovered() {
            compare(pressable.targetScale, 1)
            mouseMove(pressable, 50, 20)
            verify(pressable.hovered)
            compare(pressable.targetScale, 1.1)
            mouseMove(top, 300, 280)
            verify(!pressable.hovered)
            compare(pressable.targetScale, 1)
        }

        function test_reduceMotionKeepsHoverButDropsGrowth() {
            KitEnvironment.reduceMotion = true
            mouseMove(pressable, 50, 20)
            verify(pressable.hovered)
            compare(pressable.targetScale, 1)
        }

        function test_growthTimeFollowsQuality() {
            compare(pressable.growDuration, 180)
            KitEnvironment.quality = KitEnvironment.Balanced
            compare(pressable.growDuration, 90)
            KitEnvironment.quality = KitEnvironment.Lite
            compare(pressable.growDuration, 90)
        }

        function test_onlyATappableOneTakesTaps() {
            mouseClick(pressable, 2, 2)
            compare(pressableTaps.count, 1)
            mouseClick(plain, 50, 20)
            compare(plainTaps.count, 0)
            // Without a tap it still grows.
            mouseMove(plain, 50, 20)
            compare(plain.targetScale, 1.2)
        }

        // For the keyboard: only a tappable one is a stop of Tab, and Space, Return and Enter
        // press it once each; Ctrl+Space does nothing.
        function test_theKeyboardPressesATappableOne() {
            verify(pressable.activeFocusOnTab)
            verify(!plain.activeFocusOnTab)
            pressable.forceActiveFocus()
            verify(pressable.activeFocus)
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Enter)
            compare(pressableTaps.count, 3)
            keyClick(Qt.Key_Space, Qt.ControlModifier)
            compare(pressableTaps.count, 3)
            // The focus shows as a ring round it.
            verify(focusRingOf(pressable).visible)
            pressable.focus = false
            verify(!focusRingOf(pressable).visible)
        }

        function focusRingOf(item) {
            for (let i = 0; i < item.children.length; ++i) {
                if (item.children[i].border !== undefined && item.children[i].control === item)
                    return item.children[i]
            }
            return null
        }

        // For screen readers: a button while it takes taps, nothing while it does not.
        function test_onTheAccessibilityTreeOnlyWhileTappable() {
            compare(pressable.Accessible.role, Accessible.Button)
            verify(!pressable.Accessible.ignored)
            verify(plain.Accessible.ignored)
        }
    }
}
