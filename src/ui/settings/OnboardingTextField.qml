import QtQuick
import Tallowen.Kit

// A one-line field of the onboarding: white, a fine border that turns gold while it has the focus,
// the hint in grey while it is empty. It takes the focus when it first shows; with a maximum
// length, typing and pasting stop there. Enter goes on to the flow.
FocusScope {
    id: root

    property alias text: input.text
    property string hint
    // What the field is called on the accessibility bus.
    property string label: hint
    property int maximumLength: 32767
    property bool readOnly: false
    readonly property alias input: input

    signal edited(string text)
    signal focusLost()

    implicitWidth: 460
    implicitHeight: 52

    Component.onCompleted: if (!readOnly && visible) input.forceActiveFocus()

    Rectangle {
        anchors.fill: parent
        radius: 14
        color: Qt.rgba(1, 1, 1, 0.85)
        border.width: input.activeFocus ? 1.6 : 1
        border.color: input.activeFocus ? "#E2AB56" : "#EADFD0"
        Behavior on border.color { ColorAnimation { duration: 160 } }
    }

    Text {
        anchors.fill: input
        verticalAlignment: Text.AlignVCenter
        visible: input.text.length === 0
        text: root.hint
        textFormat: Text.PlainText
        color: "#7E7A70"
        font: input.font
        elide: Text.ElideRight
        Accessible.ignored: true
    }

    TextInput {
        id: input
        objectName: "onboardingInput"
        anchors.fill: parent
        anchors.leftMargin: 18
        anchors.rightMargin: 18
        focus: true
        clip: true
        readOnly: root.readOnly
        maximumLength: root.maximumLength
        verticalAlignment: TextInput.AlignVCenter
        color: "#292822"
        selectionColor: Qt.rgba(0xE2 / 255, 0xAB / 255, 0x56 / 255, 0.4)
        selectedTextColor: "#292822"
        // The kit's caret: it rests ten seconds after the last input, so a focused field draws nothing.
        cursorDelegate: BlinkingCaret {}
        selectByMouse: true
        font.pixelSize: 16
        font.weight: Font.DemiBold
        Accessible.role: Accessible.EditableText
        Accessible.name: root.label
        onTextEdited: root.edited(text)
        onActiveFocusChanged: if (!activeFocus) root.focusLost()
    }

    MouseArea {
        anchors.fill: parent
        z: -1
        onPressed: input.forceActiveFocus()
    }
}
