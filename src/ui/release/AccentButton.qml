import QtQuick
import Tallowen.Kit

// The filled action of a dialog or a page ("Create", "Delete", "Play", "Allow"): an accent (or
// red) pill with its label and an optional icon; while `busy` it shows a white spinner instead of
// the label and takes no taps.
HoverScale {
    id: root

    property string text
    property string icon
    property bool busy: false
    property color colour: "#E2AB56"
    property real pillHeight: 40
    property int fontSize: 14

    readonly property bool usable: enabled && !busy

    signal activated()

    implicitWidth: Math.max(pillHeight * 2, content.implicitWidth + 36)
    implicitHeight: pillHeight
    width: implicitWidth
    height: implicitHeight
    hoverScale: usable ? 1.04 : 1
    tappable: usable
    focusRingRadius: pillHeight / 2
    onTapped: root.activated()
    Accessible.name: root.text
    Accessible.description: root.busy ? "Busy" : ""

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: root.colour
        opacity: root.enabled ? (root.hovered ? 0.92 : 1) : 0.45
        Behavior on opacity { NumberAnimation { duration: 140 } }
    }
    Row {
        id: content
        anchors.centerIn: parent
        spacing: 7
        visible: !root.busy

        KitIcon {
            visible: root.icon !== ""
            anchors.verticalCenter: parent.verticalCenter
            name: root.icon
            size: 16
            color: "white"
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            textFormat: Text.PlainText
            font.pixelSize: root.fontSize
            font.weight: Font.Bold
            color: "white"
        }
    }
    BusySpinner {
        anchors.centerIn: parent
        visible: root.busy
        size: 18
        colour: "white"
    }
}
