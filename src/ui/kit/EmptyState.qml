import QtQuick
import Tallowen.Kit

// The centred block a page shows when it has nothing to list or could not load: an icon, a message
// and, optionally, an action below.
Item {
    id: root

    // A symbol from the app's icon font or plain text.
    property string icon: "\u266A"
    property string message
    default property alias action: actionHolder.data

    implicitWidth: column.implicitWidth + 80
    implicitHeight: column.implicitHeight + 80

    Column {
        id: column
        anchors.centerIn: parent
        spacing: 0

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.icon
            textFormat: Text.PlainText
            color: "#7E7A70"
            font.pixelSize: 36
        }
        Item { width: 1; height: 12 }
        // The message's width on one line, read apart from the text item: a wrapping text whose
        // width follows its own natural width would be laid out in a loop.
        TextMetrics {
            id: oneLine
            font: message.font
            text: root.message
        }
        Text {
            id: message
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(Math.ceil(oneLine.advanceWidth) + 1, Math.max(0, root.width - 80))
            text: root.message
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: "#7E7A70"
            font.family: Themes.buildAppTheme().fontFamily
            font.pixelSize: 14
        }
        Item { width: 1; height: 14; visible: actionHolder.children.length > 0 }
        Item {
            id: actionHolder
            anchors.horizontalCenter: parent.horizontalCenter
            visible: children.length > 0
            width: childrenRect.width
            height: childrenRect.height
        }
    }
}
