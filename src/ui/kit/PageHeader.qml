import QtQuick
import QtQuick.Layouts
import Tallowen.Kit

// The title row of a page, with whatever `trailing` holds at the right end.
Item {
    id: root

    property string title
    default property alias trailing: trailingRow.data

    implicitHeight: 4 + row.implicitHeight + 12
    implicitWidth: row.implicitWidth

    RowLayout {
        id: row
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.topMargin: 4
        spacing: 0

        Text {
            text: root.title
            Accessible.role: Accessible.Heading
            Accessible.name: text
            textFormat: Text.PlainText
            elide: Text.ElideRight
            Layout.fillWidth: false
            Layout.maximumWidth: row.width - trailingRow.implicitWidth
            color: "#292822"
            font.family: Themes.buildAppTheme().fontFamily
            font.pixelSize: 20
            font.weight: 700
            font.letterSpacing: -0.2
        }
        Item { Layout.fillWidth: true }
        Row {
            id: trailingRow
            Layout.alignment: Qt.AlignVCenter
        }
    }
}
