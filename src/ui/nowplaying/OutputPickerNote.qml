import QtQuick

// A grey note of the "Play on" panel, where a section has nothing to list.
Text {
    width: parent ? parent.width : implicitWidth
    leftPadding: 10
    rightPadding: 10
    topPadding: 6
    bottomPadding: 6
    textFormat: Text.PlainText
    wrapMode: Text.WordWrap
    color: "#8A8478"
    font.pixelSize: 12
    lineHeight: 1.35
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
