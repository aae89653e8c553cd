import QtQuick
import Qt5Compat.GraphicalEffects
import Tallowen.Kit

// The wide accent pill of the lock screen's actions ("Unlock", "Save and open"): white label and
// icon, a spinner in their place while busy. It acts only while `pressable` and not busy.
Item {
    id: root

    property string label
    // A SettingsGlyph name, or "" for none.
    property string icon
    property bool busy: false
    property bool pressable: true
    readonly property bool active: pressable && !busy
    // The accent; a destructive action passes its red.
    property color accent: "#E2AB56"

    signal activated()

    function press() {
        if (root.active)
            root.activated()
    }

    implicitWidth: content.implicitWidth + 56
    implicitHeight: 52
    // Disabled for the accessibility bus and the pointer alike.
    enabled: active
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
        hoverScale: root.active ? 1.04 : 1
        tappable: root.active
        onTapped: root.press()

        RectangularGlow {
            anchors.fill: pill
            anchors.topMargin: 6
            anchors.bottomMargin: -6
            visible: root.active
            glowRadius: hover.hovered ? 11 : 7
            spread: 0.1
            cornerRadius: pill.radius + glowRadius
            color: root.accent
            opacity: hover.hovered ? 0.5 : 0.3
            Behavior on opacity { NumberAnimation { duration: 200 } }
            Behavior on glowRadius { NumberAnimation { duration: 200 } }
        }

        Rectangle {
            id: pill
            anchors.fill: parent
            radius: 26
            color: root.accent
            opacity: root.pressable ? 1 : 0.35
            border.width: root.activeFocus ? 2 : 0
            border.color: "#FFFFFF"
            Behavior on opacity { NumberAnimation { duration: 200 } }
        }

        Row {
            id: content
            anchors.centerIn: parent
            spacing: 8
            visible: !root.busy

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.label
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 15
                font.weight: Font.ExtraBold
            }
            SettingsGlyph {
                anchors.verticalCenter: parent.verticalCenter
                visible: root.icon !== ""
                name: root.icon
                size: 19
                colour: "white"
            }
        }

        BusySpinner {
            anchors.centerIn: parent
            visible: root.busy
            size: 18
            strokeWidth: 2.2
        }
    }
}
