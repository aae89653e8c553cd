import QtQuick
import Tallowen.NowPlaying

// A section of the "Play on" panel: a small grey icon and a capitals title.
Item {
    id: root

    property string icon
    property string text

    implicitWidth: row.width + 16
    implicitHeight: row.height + 4 + 6
    width: parent ? parent.width : implicitWidth
    height: implicitHeight

    Accessible.role: Accessible.Heading
    Accessible.name: text

    Row {
        id: row
        x: 8
        y: 4
        spacing: 6

        OutputGlyphPainter {
            anchors.verticalCenter: parent.verticalCenter
            width: 14
            height: 14
            glyph: root.icon
            colour: "#8A8478"
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            Accessible.ignored: true
            text: root.text
            color: "#8A8478"
            font.pixelSize: 11
            font.weight: Font.ExtraBold
            font.letterSpacing: 1.1
        }
    }
}
