import QtQuick

// A settings field under its title (bold) and subtitle (grey).
Column {
    id: root

    property string title
    property string subtitle
    default property alias field: holder.data

    spacing: 4

    Text {
        width: root.width
        text: root.title
        textFormat: Text.PlainText
        color: "#292822"
        font.pointSize: 13.5 * 0.75
        font.weight: Font.Bold
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    Text {
        width: root.width
        text: root.subtitle
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: "#7E7A70"
        font.pointSize: 12.5 * 0.75
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    Item { width: 1; height: 4 }
    Item {
        id: holder
        width: root.width
        height: childrenRect.height
    }
}
