import QtQuick
import Tallowen.Browse

// A song's label (for chart songs the country and the position) on a dark rounded chip.
Rectangle {
    id: root

    property string text
    // The widest the chip may grow where it stands; its text never passes 190 px.
    property real maximumWidth: 206

    objectName: "labelChip"
    width: label.width + 16
    height: label.implicitHeight + 8
    radius: 12
    color: Qt.rgba(0, 0, 0, 0.42)

    TileText {
        id: label
        objectName: "tileLabel"
        anchors.centerIn: parent
        width: Math.max(0, Math.min(implicitWidth, 190, root.maximumWidth - 16))
        text: root.text
        color: "#FFFFFF"
        font.pixelSize: 11
        font.weight: Font.Bold
    }
}
