import QtQuick
import Tallowen.Kit
import Tallowen.Artist

// A section's title with an optional view at its end (a link, arrows), and 14 px below.
Item {
    id: root

    property string title
    default property alias trailing: trailingHolder.data

    implicitWidth: 400
    implicitHeight: Math.max(heading.implicitHeight, trailingHolder.childrenRect.height) + 14

    Text {
        id: heading
        objectName: "sectionTitle"
        anchors.left: parent.left
        anchors.right: trailingHolder.left
        anchors.rightMargin: 12
        text: root.title
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        font.family: Themes.buildAppTheme().fontFamily
        font.pixelSize: 22
        font.weight: Font.Black
        font.letterSpacing: -0.5
        color: "#292822"
        Accessible.role: Accessible.Heading
        Accessible.name: root.title
    }

    Item {
        id: trailingHolder
        anchors.right: parent.right
        anchors.verticalCenter: heading.verticalCenter
        width: childrenRect.width
        height: childrenRect.height
    }
}
