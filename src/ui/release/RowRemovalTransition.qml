import QtQuick
import Tallowen.Kit

// Wraps a song row that may be on its way out of a playlist: while `removing` the row slides 28
// px to the left, fades and collapses from the top; if the removal fails it comes back the same
// way. The first showing does not animate.
Item {
    id: root

    property bool removing: false
    default property alias content: holder.data
    // 1 shown, 0 gone.
    property real visibleFraction: removing ? 0 : 1

    implicitHeight: holder.childrenRect.height * visibleFraction
    height: implicitHeight
    clip: true

    Behavior on visibleFraction {
        NumberAnimation {
            duration: KitEnvironment.reduceMotion ? 1 : 300
            easing.type: Easing.Bezier
            easing.bezierCurve: [0.645, 0.045, 0.355, 1.0, 1.0, 1.0]
        }
    }

    Item {
        id: holder
        width: root.width
        height: childrenRect.height
        x: -(1 - root.visibleFraction) * 28
        opacity: root.visibleFraction
    }
}
