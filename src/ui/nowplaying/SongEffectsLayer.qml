import QtQuick
import Tallowen.Kit
import Tallowen.NowPlaying

// Short bursts of drawn effects over the whole overlay, one kind per song, kept clear of the
// overlay's content; bursts come only while it is enabled. Takes no pointer input.
Item {
    id: root

    property string songId
    property color accent: "#F2D8A7"
    property var keepOut: []
    readonly property alias schedule: schedule

    objectName: "songEffectsLayer"

    SongEffectsSchedule {
        id: schedule
        songId: root.songId
        enabled: root.enabled
        userActive: KitEnvironment.userActive
        layerSize: Qt.size(root.width, root.height)
        keepOut: root.keepOut
    }

    SongEffectsPainter {
        anchors.fill: parent
        visible: schedule.effects.length > 0
        layer.enabled: visible
        time: schedule.time
        effects: schedule.effects
        accent: root.accent
        keepOut: root.keepOut
    }
}
