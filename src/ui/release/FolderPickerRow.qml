import QtQuick
import Tallowen.Kit

// One choice of the folder picker: an icon, the label and, on the item's own folder, a check.
HoverScale {
    id: root

    property string icon
    property string label
    property color iconColour: "#292822"
    property color labelColour: "#292822"
    property bool current: false

    signal activated()

    height: 44
    hoverScale: 1
    tappable: true
    focusRingRadius: 12
    onTapped: root.activated()
    Accessible.name: root.label
    Accessible.checkable: root.current
    Accessible.checked: root.current

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: root.hovered ? Qt.rgba(0.16, 0.16, 0.13, 0.06) : "transparent"
    }
    KitIcon {
        id: glyph
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        name: root.icon
        size: 18
        color: root.iconColour
    }
    Text {
        anchors.left: glyph.right
        anchors.leftMargin: 12
        anchors.right: check.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: root.label
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.pixelSize: 14
        font.weight: Font.Bold
        color: root.labelColour
    }
    KitIcon {
        id: check
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        visible: root.current
        name: "check"
        size: 18
        color: "#E2AB56"
    }
}
