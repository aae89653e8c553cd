import QtQuick

// A heading of the Settings page: the text with a blank between every two characters
// (P R O F I L E), small, bold and grey. Screen readers hear the word itself.
Text {
    id: root

    property string label

    text: label.split("").join(" ")
    textFormat: Text.PlainText
    color: "#7E7A70"
    font.pointSize: 12 * 0.75
    font.weight: Font.Bold
    Accessible.role: Accessible.Heading
    Accessible.name: label
}
