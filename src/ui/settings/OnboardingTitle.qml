import QtQuick

// A step's large extra-bold title.
Text {
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    color: "#292822"
    font.pixelSize: 28
    font.weight: Font.ExtraBold
    Accessible.role: Accessible.Heading
    Accessible.name: text
}
