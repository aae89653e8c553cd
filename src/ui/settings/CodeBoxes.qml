import QtQuick
import Tallowen.Settings

// Six digit boxes over one hidden field that takes the typing: digits only, six at most; a pasted
// "12 34 56" or "123-456" fills them, anything else pasted is refused. A wrong code shakes the row
// once; completed(code) follows the sixth digit.
FocusScope {
    id: root

    property bool inputEnabled: false
    property bool error: false
    property bool done: false
    readonly property string digits: input.text
    readonly property alias input: input
    readonly property bool shaking: shake.running
    property real shakeValue: 0

    signal completed(string code)

    // Empties the boxes and gives them the keyboard.
    function clear() {
        input.text = ""
        input.forceActiveFocus()
    }

    implicitWidth: row.implicitWidth
    implicitHeight: 58

    onErrorChanged: if (error) shake.restart()

    NumberAnimation {
        id: shake
        target: root
        property: "shakeValue"
        from: 0
        to: 1
        duration: 420
    }

    TextInput {
        id: input
        objectName: "codeInput"
        width: root.width
        height: 1
        color: "transparent"
        selectionColor: "transparent"
        selectedTextColor: "transparent"
        cursorVisible: false
        cursorDelegate: Item {}
        enabled: root.inputEnabled
        focus: true
        activeFocusOnTab: true
        inputMethodHints: Qt.ImhDigitsOnly
        validator: CodeDigitsValidator {}
        Accessible.name: "Code"
        Accessible.description: "The 6-digit code from the e-mail"

        onTextChanged: {
            if (text.length === 6 && acceptableInput)
                root.completed(text)
        }
    }

    Row {
        id: row
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 8
        transform: Translate { x: Math.sin(Math.PI * root.shakeValue * 6) * 10 * (1 - root.shakeValue) }

        Repeater {
            model: 6
            delegate: Item {
                // The pairs of three sit 14 px apart.
                width: index === 2 ? 48 + 6 : 48
                height: 58
                CodeCell {
                    objectName: "codeCell" + index
                    digit: input.text.charAt(index)
                    active: root.inputEnabled && input.activeFocus && index === Math.min(input.text.length, 5)
                    error: root.error
                    done: root.done
                }
            }
        }
    }

    MouseArea {
        anchors.fill: row
        onPressed: input.forceActiveFocus()
    }
}
