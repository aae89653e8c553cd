import QtQuick
import Tallowen.Kit
import Tallowen.Browse

// Fades a section in as it rises 14 px into place, once, when it is first built; only in the full
// performance mode without reduce motion. Otherwise the section simply shows.
Item {
    id: root

    default property alias content: holder.data
    readonly property bool plays: KitEnvironment.quality === KitEnvironment.Full && !KitEnvironment.reduceMotion
    property real progress: plays ? 0 : 1
    readonly property alias running: entrance.running

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item {
        id: holder
        width: root.width
        height: root.height
        opacity: root.progress
        transform: Translate { y: (1 - root.progress) * 14 }
    }

    EaseOutAnimation {
        id: entrance
        target: root
        property: "progress"
        from: 0
        to: 1
        duration: 460
    }

    Component.onCompleted: {
        if (plays)
            entrance.start()
    }
}
