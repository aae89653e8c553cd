import QtQuick
import Tallowen.Kit
import Tallowen.Settings

// A one-line text field of the settings: a glyph, the text or its hint, at most `maximumLength`
// characters, and the problem under it. Enter commits it, and so does leaving it after an edit
// (unless `commitsOnLeave` is off).
Column {
    id: root

    property string label
    property string hint
    property string icon
    property alias text: input.text
    property int maximumLength: 60
    property string problem
    // Leaving the field commits it too (Enter always does).
    property bool commitsOnLeave: true
    readonly property alias input: input
    // The text as last committed or reset: leaving the field commits only a different one.
    property string settledText

    signal committed(string text)

    function commit() {
        settledText = input.text
        committed(input.text)
    }
    // Shows `value` without counting as an edit.
    function reset(value) {
        input.text = value
        settledText = value
    }
    Component.onCompleted: settledText = input.text

    spacing: 6

    Rectangle {
        width: root.width
        height: 48
        radius: 14
        color: Qt.rgba(1, 1, 1, 0.88)
        border.width: input.activeFocus ? 1.6 : 1
        border.color: input.activeFocus ? "#E2AB56" : root.problem !== "" ? "#C0504D" : "#EADFD0"

        SettingsGlyph {
            id: glyph
            x: 14
            anchors.verticalCenter: parent.verticalCenter
            name: root.icon
            size: 18
            colour: "#7E7A70"
        }
        Text {
            anchors.fill: input
            verticalAlignment: Text.AlignVCenter
            visible: input.text === ""
            text: root.hint
            textFormat: Text.PlainText
            color: "#A9A397"
            font: input.font
            Accessible.ignored: true
        }
        TextInput {
            id: input
            anchors.left: glyph.right
            anchors.right: parent.right
            anchors.leftMargin: 10
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            height: 24
            clip: true
            activeFocusOnTab: true
            maximumLength: root.maximumLength
            verticalAlignment: TextInput.AlignVCenter
            color: "#292822"
            // The kit's caret: it rests ten seconds after the last input, so a focused field draws nothing.
            cursorDelegate: BlinkingCaret {}
            selectionColor: Qt.rgba(0xE2 / 255, 0xAB / 255, 0x56 / 255, 0.4)
            selectedTextColor: "#292822"
            font.pixelSize: 15
            selectByMouse: true
            Accessible.role: Accessible.EditableText
            Accessible.name: root.label
            Accessible.description: root.problem

            Keys.onPressed: event => {
                if (event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter)
                    return
                event.accepted = true
                if (SecurityForms.plainEnter(event.key, event.modifiers, event.isAutoRepeat))
                    root.commit()
            }
            onActiveFocusChanged: if (!activeFocus && root.commitsOnLeave && input.text !== root.settledText) root.commit()
        }
        MouseArea {
            anchors.fill: parent
            z: -1
            cursorShape: Qt.IBeamCursor
            onPressed: input.forceActiveFocus()
        }
    }
    Text {
        width: root.width
        visible: root.problem !== ""
        text: root.problem
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: "#C0504D"
        font.pointSize: 12 * 0.75
        font.weight: Font.Bold
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        Accessible.ignored: !visible
    }
}
