import QtQuick
import Qt5Compat.GraphicalEffects

// One box of the code boxes: the digit typed there, its border telling the box's state (the next
// to fill, a wrong code, a right one).
Item {
    id: root

    property string digit
    property bool active: false
    property bool error: false
    property bool done: false
    readonly property color accent: "#E2AB56"
    readonly property color borderColour: done ? "#72A08B" : error ? "#C0504D" : active ? accent : "#EADFD0"

    width: 48
    height: 58
    Accessible.ignored: true

    RectangularGlow {
        anchors.fill: box
        glowRadius: 6
        spread: 0.1
        cornerRadius: box.radius + glowRadius
        color: Qt.rgba(0xE2 / 255, 0xAB / 255, 0x56 / 255, 0.25)
        opacity: root.active && !root.error && !root.done ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 160 } }
    }

    Rectangle {
        id: box
        anchors.fill: parent
        radius: 14
        color: Qt.rgba(1, 1, 1, 0.9)
        border.width: root.active || root.error || root.done ? 2 : 1.2
        border.color: root.borderColour
        Behavior on border.color { ColorAnimation { duration: 160 } }
        Behavior on border.width { NumberAnimation { duration: 160 } }
    }

    Text {
        id: label
        anchors.centerIn: parent
        text: root.digit
        textFormat: Text.PlainText
        color: "#292822"
        font.pixelSize: 24
        font.weight: Font.ExtraBold
    }

    // A new digit pops in.
    onDigitChanged: if (digit !== "") pop.restart()
    NumberAnimation {
        id: pop
        target: label
        property: "scale"
        from: 0.6
        to: 1
        duration: 140
        easing.type: Easing.OutBack
    }
}
