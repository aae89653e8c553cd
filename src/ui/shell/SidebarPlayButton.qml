import QtQuick
import Tallowen.Kit
import Tallowen.Shell

// The round play button of a flyout: a dark arrow on a white circle. While its play runs it shows
// a small ring and ignores taps.
HoverScale {
    id: root
    objectName: "sidebarPlayButton"

    property alias model: state.model
    property alias entryKey: state.entryKey
    readonly property alias busy: state.busy

    width: 36
    height: 36
    hoverScale: 1.12
    tappable: true
    onTapped: state.tap()
    Accessible.name: qsTr("Play")

    SidebarPlayState {
        id: state
    }

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "white"

        PlayArrowPainter {
            objectName: "sidebarPlayArrow"
            anchors.centerIn: parent
            anchors.horizontalCenterOffset: 1
            width: 14
            height: 14
            colour: "#2B2620"
            visible: !state.busy
        }

        // The small progress ring while the play runs.
        Item {
            objectName: "sidebarPlayProgress"
            anchors.centerIn: parent
            width: 16
            height: 16
            visible: state.busy

            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: "transparent"
                border.width: 2
                border.color: Qt.rgba(0.17, 0.15, 0.13, 0.25)
            }
            Rectangle {
                width: 5
                height: 5
                radius: 2.5
                x: parent.width / 2 - width / 2
                y: -1
                color: "#2B2620"
            }
            NumberAnimation on rotation {
                from: 0
                to: 360
                duration: 900
                loops: Animation.Infinite
                running: state.busy
            }
        }
    }
}
