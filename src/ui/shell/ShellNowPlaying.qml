import QtQuick
import Tallowen.Core

// Stands in for the now-playing overlay: always in the tree, shown while the store says it is open.
Rectangle {
    id: overlay
    objectName: "nowPlayingOverlay"
    readonly property bool fullyOpen: AppStore.nowPlayingOpen
    visible: AppStore.nowPlayingOpen
    color: "#2A2320"

    MouseArea { anchors.fill: parent }

    Text {
        anchors.centerIn: parent
        text: qsTr("Now playing")
        Accessible.role: Accessible.Heading
        Accessible.name: text
        color: "#F2ECE3"
        font.pixelSize: 32
    }
}
