import QtQuick

// Stands in for the player bar at the bottom of the window.
Rectangle {
    objectName: "playerBar"
    height: 72
    radius: 18
    color: Qt.rgba(1, 1, 1, 0.55)

    Text {
        anchors.centerIn: parent
        text: qsTr("Player bar")
        color: "#3A2F24"
        font.pixelSize: 14
    }
}
