import QtQuick
import Tallowen.Kit
import Tallowen.Artist

// One line of the artist header coming in: it waits 110 ms per line above it, then fades in while
// rising 20 px over 520 ms. With reduce motion it simply shows.
Item {
    id: root

    property int index: 0
    default property alias content: holder.data
    property real progress: KitEnvironment.reduceMotion ? 1 : 0

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item {
        id: holder
        width: root.width
        height: root.height
        opacity: root.progress
        transform: Translate { y: (1 - root.progress) * 20 }
    }

    SequentialAnimation {
        id: entrance
        PauseAnimation { duration: 110 * root.index }
        NumberAnimation {
            target: root
            property: "progress"
            from: 0
            to: 1
            duration: 520
            easing.type: Easing.Bezier
            easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1.0, 1.0]
        }
    }

    Component.onCompleted: {
        if (!KitEnvironment.reduceMotion)
            entrance.start()
    }
}
