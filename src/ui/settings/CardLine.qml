import QtQuick

// A grey sentence of a security dialog.
Text {
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    color: "#7E7A70"
    font.pointSize: 13.5 * 0.75
    lineHeight: 1.3
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
