import QtQuick
import Tallowen.Kit
import Tallowen.Browse

// "New mix": a pill that asks for new songs, showing "Picking…" while they are being picked.
HoverTooltip {
    id: root

    property bool busy: false
    signal tapped()

    objectName: "newMixButton"
    message: "A new mix"
    waitDuration: 380
    width: face.width
    height: 36

    HoverScale {
        id: press
        width: face.width
        height: face.height
        hoverScale: 1.06
        // Busy, it stays on the bus and in the Tab order, and takes no press.
        tappable: true
        onTapped: if (!root.busy) root.tapped()
        Accessible.name: root.busy ? "Picking…" : "New mix"
        Accessible.description: "A new mix"

        Rectangle {
            id: face
            width: row.implicitWidth + 28
            height: 36
            radius: 18
            color: Qt.rgba(1, 1, 1, press.hovered ? 0.95 : 0.7)
            border.width: 1
            border.color: "#EADFD0"
            Behavior on color { ColorAnimation { duration: KitEnvironment.reduceMotion ? 0 : 180 } }

            Row {
                id: row
                anchors.centerIn: parent
                spacing: 7

                KitIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !root.busy
                    name: "refresh"
                    size: 17
                    color: "#292822"
                }
                BusySpinner {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.busy
                    size: 15
                    strokeWidth: 2
                    colour: "#E2AB56"
                }
                TileText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.busy ? "Picking…" : "New mix"
                    font.pixelSize: 13
                    font.weight: Font.Bold
                    color: "#292822"
                }
            }
        }
    }
}
