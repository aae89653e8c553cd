import QtQuick
import Tallowen.Browse

// The white pill under the selected genre chip. A new tab slides it from wherever it is: the edge
// on the side of travel leads with an overshoot and the other follows, so it stretches and then
// catches up; with reduce motion it moves at once.
Item {
    id: root

    property int tab: 0
    property bool animate: true
    property real t: 1
    property point fromSpan: Qt.point(0, 0)
    property point toSpan: Qt.point(0, 0)
    readonly property point pill: GenreChipRules.pillSpan(fromSpan, toSpan, t)
    property bool ready: false

    onTabChanged: {
        if (!ready)
            return
        const now = pill
        slide.stop()
        fromSpan = Qt.point(now.x, now.y)
        toSpan = GenreChipRules.span(tab)
        if (animate) {
            t = 0
            slide.start()
        } else {
            t = 1
        }
    }
    Component.onCompleted: {
        fromSpan = GenreChipRules.span(tab)
        toSpan = fromSpan
        t = 1
        ready = true
    }

    NumberAnimation {
        id: slide
        target: root
        property: "t"
        from: 0
        to: 1
        duration: 460
    }

    TileShadow {
        x: pill.x
        width: pill.y - pill.x
        height: root.height
        boxRadius: 18
        blur: 8
        offsetY: 2
        strength: 0.08
    }
    Rectangle {
        objectName: "genrePill"
        x: pill.x
        width: pill.y - pill.x
        height: root.height
        radius: 18
        color: "white"
    }
}
