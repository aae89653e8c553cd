import QtQuick
import Tallowen.Kit

// The app's one pressable. The content grows to `hoverScale` around its centre while the pointer is
// over the box (not with reduce motion) and reads `hovered` to colour itself. Only a tappable one
// takes taps, anywhere in its box, and shows the hand cursor.
//
// A tappable one is a control for the keyboard and for screen readers too: it takes the focus with
// Tab, presses with Space, Return or Enter and with the accessibility's press action, and shows on
// the accessibility bus as a button. Each use names it with `Accessible.name` (its visible text,
// or for an icon the text of its tooltip) and may change the role or add a description and states.
// One that is not tappable is not there for either.
Item {
    id: root

    default property alias content: holder.data
    property real hoverScale: 1
    property bool tappable: false
    property int cursorShape: Qt.PointingHandCursor
    readonly property bool hovered: hover.hovered
    readonly property bool pressed: tap.pressed
    readonly property real targetScale: hovered && !KitEnvironment.reduceMotion ? hoverScale : 1
    // Halved outside full quality, so hovering along long lists stays cheap.
    readonly property int growDuration: KitEnvironment.quality === KitEnvironment.Full ? 180 : 90
    // The corner radius of the keyboard focus ring; half the smaller side unless told.
    property alias focusRingRadius: ring.radius

    signal tapped()

    // Presses it as a tap would, when it takes taps.
    function press() {
        if (root.tappable && root.enabled)
            root.tapped()
    }

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height
    activeFocusOnTab: tappable && enabled

    Accessible.role: Accessible.Button
    Accessible.ignored: !tappable
    Accessible.pressed: tap.pressed
    Accessible.onPressAction: root.press()

    PressKeys {
        enabled: root.tappable
        onActivated: root.press()
    }

    Item {
        id: holder
        // A transform of the laid-out child: hovering never moves the surroundings.
        width: root.width
        height: root.height
        transformOrigin: Item.Center
        scale: root.targetScale

        Behavior on scale {
            NumberAnimation {
                duration: root.growDuration
                easing.type: Easing.Bezier
                easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1.0, 1.0]
            }
        }
    }

    FocusRing {
        id: ring
    }

    HoverHandler {
        id: hover
        // Without a tap there is no cursor of our own: whatever lies beneath shows.
        cursorShape: root.tappable ? root.cursorShape : undefined // qmllint disable type
    }

    TapHandler {
        id: tap
        enabled: root.tappable
        acceptedButtons: Qt.LeftButton
        // Takes the press for itself, so a pressable inside another (a heart in a row) is the
        // only one that acts.
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: root.tapped()
    }
}
