import QtQuick
import Tallowen.Kit

// A card of Your stats: unfrosted glass with its title and content.
GlassPanel {
    id: root

    property string title
    default property alias content: body.data

    cornerRadius: 22
    frosted: false
    fillOpacity: 0.6
    implicitHeight: column.implicitHeight + 36

    Column {
        id: column
        x: 20
        y: 18
        width: root.width - 40
        spacing: 12
        Text {
            text: root.title
            textFormat: Text.PlainText
            color: "#292822"
            font.family: Themes.buildAppTheme().fontFamily
            font.pixelSize: 16
            font.weight: Font.ExtraBold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Item {
            id: body
            width: column.width
            height: childrenRect.height
        }
    }
}
