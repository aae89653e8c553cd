import QtQuick
import Qt5Compat.GraphicalEffects
import Tallowen.Core
import Tallowen.Kit

// The record beside the big cover, with the cover as its label, turning once every 1.8 s while
// `spinning`. A stopped record rests at its angle.
Item {
    id: root

    property track track
    property bool spinning: false
    readonly property bool turning: spin.running
    readonly property real angle: spin.phase * 360

    objectName: "vinylRecord"

    LoopAnimation {
        id: spin
        period: 1800
        smooth: true
        running: root.spinning && root.visible && root.Stage.active
    }

    // The shadow does not turn.
    Rectangle {
        id: shadowShape
        anchors.fill: parent
        radius: width / 2
        color: "#000000"
        visible: false
    }

    DropShadow {
        anchors.fill: parent
        source: shadowShape
        horizontalOffset: 6
        verticalOffset: 14
        radius: 26
        samples: 33
        color: "#73000000"
    }

    Item {
        id: turning
        anchors.fill: parent
        rotation: root.angle
        layer.enabled: true
        layer.smooth: true

        RecordBodyPainter {
            anchors.fill: parent
        }

        Item {
            id: label
            anchors.centerIn: parent
            width: 0.36 * root.width
            height: width
            layer.enabled: true
            layer.effect: OpacityMask {
                maskSource: Rectangle { width: label.width; height: label.height; radius: width / 2 }
            }

            CoverArt {
                anchors.centerIn: parent
                item: root.track
                size: 120
                scale: label.width / 120
            }
        }

        Rectangle {
            anchors.centerIn: parent
            width: 0.035 * root.width
            height: width
            radius: width / 2
            color: "#15131A"
        }
    }

    RecordSheenPainter {
        anchors.fill: parent
    }
}
