import QtQuick
import Tallowen.Core
import Tallowen.Kit

// The little bars beside the "N O W   P L A Y I N G" heading; flat while not animating.
EqualizerPainter {
    id: root

    objectName: "equalizerBadge"
    width: 18
    height: 14
    phase: loop.phase

    LoopAnimation {
        id: loop
        period: 1100
        smooth: true
        running: root.animating && root.visible && root.Stage.active
    }
}
