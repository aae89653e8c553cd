import QtQuick
import Tallowen.Kit
import Tallowen.Browse

// The Back and More buttons of a shelf: a white circle with a chevron. Without `onTap` it is
// disabled: faded, no tap, the ordinary cursor.
HoverTooltip {
    id: root

    // "left" or "right".
    property string icon: "right"
    property var onTap: null
    readonly property bool active: typeof onTap === "function"

    function press() {
        const tap = root.onTap
        if (typeof tap === "function")
            tap()
    }

    width: 34
    height: 34
    waitDuration: 380

    // The pressable inside is the control the keyboard and assistive technology reach.
    HoverScale {
        id: press
        anchors.fill: parent
        Accessible.name: root.message
        hoverScale: 1.08
        tappable: root.active
        onTapped: root.press()

        Rectangle {
            objectName: "arrowCircle"
            anchors.fill: parent
            radius: width / 2
            border.width: 1
            border.color: "#E6DCCD"
            color: Qt.rgba(1, 1, 1, fill)
            antialiasing: true
            property real fill: !root.active ? 0.3 : (press.hovered ? 1 : 0.7)
            Behavior on fill { NumberAnimation { duration: 160 } }

            ChevronPainter {
                objectName: "arrowChevron"
                anchors.centerIn: parent
                width: 19
                height: 19
                pointsLeft: root.icon === "left"
                colour: root.active ? "#292822" : Qt.rgba(0x7E / 255, 0x7A / 255, 0x70 / 255, 0.5)
            }
        }
    }
}
