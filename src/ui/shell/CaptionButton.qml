import QtQuick
import Tallowen.Core
import Tallowen.Kit

// One of the window buttons: a 30 x 32 pill with a glyph, a tooltip, a hover and a short pressed
// look. The action runs at once on the tap.
Item {
    id: button

    property string tooltip
    property color baseColour: "#F1ECE1"
    property color glyphColour: "#292822"
    property string glyph
    // Drawn instead of the glyph text when set (the resize symbol).
    property Component glyphItem
    property bool pressedLook: false
    signal activated()

    width: 30
    height: 32

    // The tap's pressed look and action, from the pointer, the keyboard or a screen reader.
    function press() {
        pressedTimer.stop()
        button.pressedLook = true
        pressedTimer.start()
        button.activated()
    }

    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: tooltip
    Accessible.onPressAction: button.press()

    PressKeys {
        onActivated: button.press()
    }

    FocusRing {
        radius: 18
    }

    function blend(from, to, amount) {
        return Qt.rgba(from.r + (to.r - from.r) * amount, from.g + (to.g - from.g) * amount,
                       from.b + (to.b - from.b) * amount, 1)
    }

    HoverTooltip {
        anchors.fill: parent
        message: button.tooltip
        waitDuration: 600

        Rectangle {
            objectName: "captionBackground"
            width: button.width
            height: button.height
            radius: 15
            antialiasing: true
            color: button.pressedLook ? button.blend(button.baseColour, Qt.color("#292822"), 0.08)
                 : hover.hovered ? button.blend(button.baseColour, Qt.color("#FFFFFF"), 0.12)
                 : button.baseColour

            Text {
                anchors.centerIn: parent
                visible: !button.glyphItem
                text: button.glyph
                textFormat: Text.PlainText
                color: button.glyphColour
                font.family: "Segoe UI"
                font.pixelSize: 16
                font.bold: true
            }
            Loader {
                anchors.centerIn: parent
                sourceComponent: button.glyphItem
            }
        }
    }

    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }

    TapHandler {
        acceptedButtons: Qt.LeftButton
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: button.press()
    }

    Timer {
        id: pressedTimer
        interval: 85
        onTriggered: button.pressedLook = false
    }
}
