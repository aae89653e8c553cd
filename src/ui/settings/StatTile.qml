import QtQuick
import Tallowen.Kit
import Tallowen.Settings

// One figure of the profile: a tinted icon square, the value large, the label small.
GlassPanel {
    id: root

    property string icon
    property string value
    property string label
    property color colour: "#E2AB56"

    cornerRadius: 18
    frosted: false
    fillOpacity: 0.6
    implicitHeight: 118
    Accessible.role: Accessible.StaticText
    Accessible.name: label + ": " + value

    Column {
        x: 16
        y: 16
        width: root.width - 32
        spacing: 10

        Rectangle {
            width: 34
            height: 34
            radius: 10
            color: Qt.rgba(root.colour.r, root.colour.g, root.colour.b, 0.14)
            SettingsGlyph {
                anchors.centerIn: parent
                name: root.icon
                size: 18
                colour: root.colour
            }
        }
        Column {
            width: parent.width
            spacing: 1
            Text {
                width: parent.width
                text: root.value
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: "#292822"
                font.pointSize: 22 * 0.75
                font.weight: Font.ExtraBold
                Accessible.ignored: true
            }
            Text {
                width: parent.width
                text: root.label
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: "#7E7A70"
                font.pointSize: 12 * 0.75
                Accessible.ignored: true
            }
        }
    }
}
