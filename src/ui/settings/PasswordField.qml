import QtQuick
import Tallowen.Kit
import Tallowen.Settings

// A password input with its label floating above the text, every character drawn as "•" until
// "Show" is pressed, and at most 64 characters (typing stops there, a paste is cut there). With
// `submits`, a plain Enter in it gives submitted(text); otherwise Enter goes on to the screen.
FocusScope {
    id: root

    property string label
    property alias text: input.text
    property bool autofocus: false
    property bool submits: false
    property bool shown: false
    readonly property alias input: input
    readonly property color accent: "#E2AB56"

    signal submitted(string text)
    signal edited(string text)

    implicitWidth: 360
    implicitHeight: 56

    Component.onCompleted: if (autofocus) input.forceActiveFocus()

    Rectangle {
        id: box
        anchors.fill: parent
        radius: 14
        color: Qt.rgba(1, 1, 1, 0.88)
        border.width: input.activeFocus ? 1.6 : 1
        border.color: input.activeFocus ? root.accent : "#EADFD0"
        Behavior on border.color { ColorAnimation { duration: 160 } }
    }

    // Floats up once the field has the focus or holds text.
    Text {
        id: floating
        readonly property bool up: input.activeFocus || input.text.length > 0
        readonly property int motion: KitEnvironment.reduceMotion ? 0 : 150
        x: 16
        y: up ? 8 : (root.height - height) / 2
        transformOrigin: Item.TopLeft
        scale: up ? 11.5 / 15 : 1
        text: root.label
        textFormat: Text.PlainText
        color: input.activeFocus ? "#B07E2E" : "#7E7A70"
        font.pointSize: 15 * 0.75
        font.weight: up ? Font.DemiBold : Font.Normal
        Accessible.ignored: true
        Behavior on y { NumberAnimation { duration: floating.motion; easing.type: Easing.OutCubic } }
        Behavior on scale { NumberAnimation { duration: floating.motion; easing.type: Easing.OutCubic } }
    }

    TextInput {
        id: input
        objectName: "passwordInput"
        anchors.left: parent.left
        anchors.right: eye.left
        anchors.leftMargin: 16
        anchors.rightMargin: 8
        y: 25
        height: 24
        focus: true
        activeFocusOnTab: true
        clip: true
        echoMode: root.shown ? TextInput.Normal : TextInput.Password
        passwordCharacter: "\u2022"
        maximumLength: 64
        color: "#292822"
        selectionColor: Qt.rgba(0xE2 / 255, 0xAB / 255, 0x56 / 255, 0.4)
        selectedTextColor: "#292822"
        font.pixelSize: 15
        verticalAlignment: TextInput.AlignVCenter
        selectByMouse: true
        cursorDelegate: BlinkingCaret {}
        // Masked, the text stays off the accessibility bus (Qt would hand it out in the clear);
        // the stand-in below speaks for the field. Shown, it is on screen for anyone to read anyway.
        Accessible.name: root.label
        Accessible.ignored: !root.shown

        onTextEdited: root.edited(text)
        Keys.onPressed: event => {
            if (!root.submits || (event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter))
                return
            event.accepted = true
            if (SecurityForms.plainEnter(event.key, event.modifiers, event.isAutoRepeat))
                root.submitted(input.text)
        }
    }

    // The masked field on the accessibility bus: a password field with the label as its name that
    // never holds the text (Qt would hand a masked field's text out in the clear). Focusing it puts
    // the caret in the real field.
    TextInput {
        objectName: "passwordAccessible"
        anchors.fill: input
        z: -1
        readOnly: true
        activeFocusOnPress: false
        echoMode: TextInput.Password
        color: "transparent"
        cursorVisible: false
        cursorDelegate: Item {}
        Accessible.name: root.label
        Accessible.ignored: root.shown
        // The real field's focus is this one's for whoever reads the bus.
        Accessible.focused: input.activeFocus
        onActiveFocusChanged: if (activeFocus) input.forceActiveFocus()
    }

    // A press anywhere on the box puts the caret in the field.
    MouseArea {
        anchors.fill: parent
        z: -1
        onPressed: input.forceActiveFocus()
    }

    HoverTooltip {
        id: eye
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        width: 36
        height: 36
        message: root.shown ? "Hide" : "Show"

        HoverScale {
            objectName: "showPasswordButton"
            anchors.fill: parent
            // Sized by its parent: its content's size says nothing.
            implicitWidth: 0
            implicitHeight: 0
            hoverScale: 1.08
            tappable: true
            activeFocusOnTab: true
            onTapped: root.shown = !root.shown
            Keys.onSpacePressed: root.shown = !root.shown
            Accessible.role: Accessible.Button
            Accessible.name: eye.message
            Accessible.focusable: true
            Accessible.onPressAction: root.shown = !root.shown

            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: "transparent"
                border.width: parent.activeFocus ? 2 : 0
                border.color: root.accent
            }

            SettingsGlyph {
                anchors.centerIn: parent
                name: root.shown ? "eye-off" : "eye"
                size: 20
                colour: parent.hovered ? "#292822" : "#7E7A70"
                strokeWidth: 1.7
            }
        }
    }
}
