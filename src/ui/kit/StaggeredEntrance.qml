import QtQuick
import Tallowen.Kit

// Fades its content in with a small rise, 90 ms later for each step down a list, once, when first
// built. With reduce motion the content simply shows.
Item {
    id: root

    property int index: 0
    default property alias content: holder.data
    // Rows far down a long list would otherwise wait seconds to appear.
    readonly property int maxStaggerSteps: 8
    readonly property int delay: 90 * Math.max(0, Math.min(index, maxStaggerSteps))
    property real progress: KitEnvironment.reduceMotion ? 1 : 0
    readonly property bool running: entrance.running

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item {
        id: holder
        width: root.width
        height: root.height
        opacity: root.progress
        transform: Translate { y: (1 - root.progress) * 18 }
    }

    SequentialAnimation {
        id: entrance
        PauseAnimation { duration: root.delay }
        NumberAnimation {
            target: root
            property: "progress"
            from: 0
            to: 1
            duration: 420
            easing.type: Easing.Bezier
            easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1.0, 1.0]
        }
    }

    Component.onCompleted: {
        if (!KitEnvironment.reduceMotion)
            entrance.start()
    }
}
