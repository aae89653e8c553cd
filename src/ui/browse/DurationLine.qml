import QtQuick
import Tallowen.Kit
import Tallowen.Browse

// The strip at the foot of a side tile: the play button, and the time text, which slides aside for
// the button while the tile is hovered or current.
Item {
    id: root

    property bool hovered: false
    property bool current: false
    property bool playing: false
    property string timeText: ""

    height: 36

    TilePlayButton {
        size: 36
        hovered: root.hovered
        current: root.current
        playing: root.playing
    }

    TileText {
        objectName: "tileTime"
        visible: root.timeText !== ""
        x: root.hovered || root.current ? 46 : 0
        y: 9
        width: Math.max(0, root.width - x)
        text: root.timeText
        color: Qt.rgba(1, 1, 1, 0.72)
        font.pixelSize: 12
        font.weight: Font.DemiBold

        Behavior on x {
            enabled: !KitEnvironment.reduceMotion
            EaseOutAnimation {
                duration: 220
            }
        }
    }
}
