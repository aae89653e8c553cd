import QtQuick

// A step's grey lines.
Text {
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    color: "#7E7A70"
    font.pixelSize: 15
    lineHeight: 1.3
    Accessible.role: Accessible.StaticText
    Accessible.name: text.replace(/<[^>]*>/g, "")
    Accessible.ignored: text === ""
}
