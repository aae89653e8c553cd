import QtQuick

// The fine line between the rows of a settings card, with room above and below it.
Item {
    implicitHeight: 29

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        height: 1
        color: Qt.rgba(0x29 / 255, 0x28 / 255, 0x22 / 255, 0.08)
    }
}
