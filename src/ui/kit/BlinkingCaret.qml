import QtQuick
import Tallowen.Kit

// The caret of a text field, given as its `cursorDelegate`: drawn like the field's own (one pixel
// wide, in the text's colour unless told), blinking while the user types, clicks or moves it, and
// steadily shown ten seconds after the last of that, so a focused field at rest draws nothing.
// The field's own blink does not run while it has a delegate.
Rectangle {
    id: caret

    // The field the caret belongs to: the delegate's parent.
    readonly property Item field: parent
    property color colour: field ? field.color : "black" // qmllint disable type
    readonly property alias blinking: blink.blinking

    width: 1
    color: colour
    visible: blink.shown
    Accessible.ignored: true

    CaretBlink {
        id: blink
        objectName: "caretBlink"
        input: caret.field
        active: !!caret.field && caret.field.activeFocus && !caret.field.readOnly // qmllint disable type
    }
}
