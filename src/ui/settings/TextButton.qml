import QtQuick
import Tallowen.Kit
import Tallowen.Settings

// A quiet text action ("Forgot password?", "Back"), with an optional glyph before the text.
Item {
    id: root

    property string label
    property string icon
    property bool pressable: true
    property color colour: "#B07E2E"
    property int weight: Font.Bold

    signal activated()

    function press() {
        if (root.pressable)
            root.activated()
    }

    implicitWidth: row.implicitWidth + 8
    implicitHeight: 32
    enabled: pressable
    activeFocusOnTab: true

    Accessible.role: Accessible.Button
    Accessible.name: root.label
    Accessible.focusable: true
    Accessible.onPressAction: root.press()
    Keys.onSpacePressed: root.press()

    HoverScale {
        id: hover
        // The control is this item: the pressable inside only draws and takes the pointer.
        activeFocusOnTab: false
        Accessible.ignored: true
        anchors.fill: parent
        // Sized by its parent: its content's size says nothing.
        implicitWidth: 0
        implicitHeight: 0
        hoverScale: 1.03
        tappable: root.pressable
        onTapped: root.press()

        Row {
            id: row
            anchors.verticalCenter: parent.verticalCenter
            x: 4
            spacing: 6

            SettingsGlyph {
                anchors.verticalCenter: parent.verticalCenter
                visible: root.icon !== ""
                name: root.icon
                size: 16
                colour: label.color
            }
            Text {
                id: label
                anchors.verticalCenter: parent.verticalCenter
                text: root.label
                textFormat: Text.PlainText
                color: !root.pressable ? Qt.rgba(0x7E / 255, 0x7A / 255, 0x70 / 255, 0.6)
                     : hover.hovered ? "#292822" : root.colour
                font.pointSize: 13.5 * 0.75
                font.weight: root.weight
                font.underline: root.activeFocus
            }
        }
    }
}
