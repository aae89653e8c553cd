import QtQuick
import Tallowen.Kit

// A filled white text field of the library dialogs: the text or its grey hint, a thin border that
// turns accent while the field has the focus. One line unless `lines` asks for more, in which case
// it grows from `lines` to `maxLines` as the text wraps. At most `maximumLength` characters.
Rectangle {
    id: root

    property string hint
    property string text
    property int maximumLength: 100
    property real fontSize: 15
    property int fontWeight: Font.Normal
    property int lines: 1
    property int maxLines: 1
    property color restingBorder: "#EADFD0"
    // The field as the keyboard reaches it.
    readonly property Item input: root.lines > 1 ? area : line
    readonly property bool focused: input.activeFocus

    // Enter in a one-line field.
    signal accepted()

    readonly property real lineHeight: Math.ceil(fontSize * 1.35)
    implicitHeight: root.lines > 1
        ? Math.min(root.maxLines, Math.max(root.lines, area.lineCount)) * lineHeight + 22
        : 46
    radius: 14
    color: "white"
    border.width: root.focused ? 1.6 : 1
    border.color: root.focused ? "#E2AB56" : root.restingBorder

    Text {
        x: 14
        y: root.lines > 1 ? 11 : 0
        width: root.width - 28
        height: root.lines > 1 ? root.lineHeight : root.height
        verticalAlignment: Text.AlignVCenter
        visible: root.text === ""
        text: root.hint
        textFormat: Text.PlainText
        color: "#A9A397"
        font.pixelSize: root.fontSize
        font.weight: Font.Medium
        Accessible.ignored: true
    }

    TextInput {
        id: line
        visible: root.lines <= 1
        text: root.text
        onTextChanged: root.text = text
        enabled: visible
        x: 14
        width: root.width - 28
        height: root.height
        clip: true
        activeFocusOnTab: visible
        maximumLength: root.maximumLength
        verticalAlignment: TextInput.AlignVCenter
        color: "#292822"
        cursorDelegate: BlinkingCaret {}
        selectionColor: Qt.rgba(0xE2 / 255, 0xAB / 255, 0x56 / 255, 0.4)
        selectedTextColor: "#292822"
        font.pixelSize: root.fontSize
        font.weight: root.fontWeight
        selectByMouse: true
        Accessible.role: Accessible.EditableText
        Accessible.name: root.hint
        Keys.onReturnPressed: root.accepted()
        Keys.onEnterPressed: root.accepted()
    }

    TextEdit {
        id: area
        visible: root.lines > 1
        text: root.text
        enabled: visible
        x: 14
        y: 11
        width: root.width - 28
        height: root.height - 22
        clip: true
        activeFocusOnTab: visible
        wrapMode: TextEdit.Wrap
        color: "#292822"
        cursorDelegate: BlinkingCaret {}
        selectionColor: Qt.rgba(0xE2 / 255, 0xAB / 255, 0x56 / 255, 0.4)
        selectedTextColor: "#292822"
        font.pixelSize: root.fontSize
        font.weight: root.fontWeight
        selectByMouse: true
        textFormat: TextEdit.PlainText
        Accessible.role: Accessible.EditableText
        Accessible.name: root.hint
        Accessible.multiLine: true
        // The limit a multi-line field has no property for.
        onTextChanged: {
            if (length > root.maximumLength)
                remove(root.maximumLength, length)
            else
                root.text = text
        }
        // Tab moves on instead of typing a tab.
        KeyNavigation.priority: KeyNavigation.BeforeItem
        Keys.onTabPressed: event => { nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason) }
        Keys.onBacktabPressed: event => { nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason) }
    }

    MouseArea {
        anchors.fill: parent
        z: -1
        cursorShape: Qt.IBeamCursor
        onPressed: root.input.forceActiveFocus()
    }
}
