import QtQuick

// The title of a security dialog.
Text {
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    color: "#292822"
    font.pointSize: 20 * 0.75
    font.weight: Font.ExtraBold
    Accessible.role: Accessible.Heading
    Accessible.name: text
}
