import QtQuick
import Tallowen.Kit
import Tallowen.Settings

// The 22 px tick box with its text beside it; a tap on either flips it.
Item {
    id: root

    property string label
    property bool checked: false
    readonly property color accent: "#E2AB56"

    signal toggled(bool checked)

    function flip() {
        root.toggled(!root.checked)
    }

    implicitWidth: row.implicitWidth
    implicitHeight: 26
    activeFocusOnTab: true

    Accessible.role: Accessible.CheckBox
    Accessible.name: root.label
    Accessible.checkable: true
    Accessible.checked: root.checked
    Accessible.focusable: true
    Accessible.onToggleAction: root.flip()
    Accessible.onPressAction: root.flip()
    Keys.onSpacePressed: root.flip()

    HoverScale {
        // The control is this item: the pressable inside only draws and takes the pointer.
        activeFocusOnTab: false
        Accessible.ignored: true
        anchors.fill: parent
        // Sized by its parent: its content's size says nothing.
        implicitWidth: 0
        implicitHeight: 0
        tappable: true
        onTapped: root.flip()

        Row {
            id: row
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10

            Rectangle {
                objectName: "rememberBox"
                anchors.verticalCenter: parent.verticalCenter
                width: 22
                height: 22
                radius: 5
                color: root.checked ? root.accent : Qt.rgba(1, 1, 1, 0.9)
                border.width: root.checked ? 0 : (root.activeFocus ? 2 : 1.2)
                border.color: root.activeFocus ? root.accent : "#D8CBB8"
                Behavior on color { ColorAnimation { duration: 160 } }

                SettingsGlyph {
                    anchors.centerIn: parent
                    visible: root.checked
                    name: "check"
                    size: 15
                    colour: "white"
                    strokeWidth: 2.4
                }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.label
                textFormat: Text.PlainText
                color: "#4A4439"
                font.pointSize: 13 * 0.75
            }
        }
    }
}
