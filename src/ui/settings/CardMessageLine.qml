import QtQuick

// The red line of a security dialog: its failure, or nothing (the line keeps its height).
Item {
    id: root

    property string text

    implicitHeight: Math.max(20, label.implicitHeight)

    Text {
        id: label
        width: root.width
        anchors.verticalCenter: parent.verticalCenter
        text: root.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: "#C0504D"
        font.pointSize: 12.5 * 0.75
        font.weight: Font.Bold
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        Accessible.ignored: text === ""
    }
}
