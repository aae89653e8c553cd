import QtQuick
import Tallowen.Core

// Keeps one top-level page alive while another is shown: the page fades in and out, and once it
// has faded out it is taken off stage (not painted, no input, its animations paused through
// Stage.active) with its state kept. A page given as a component is made the first time its
// holder shows, and kept from then on: pages nobody opened cost nothing at start.
Item {
    id: holder

    property bool shown: false
    property int fadeDuration: 0
    default property alias page: content.data
    property Component pageComponent: null
    readonly property bool pageMade: made.active

    property bool keptOnstage: shown

    visible: keptOnstage
    Stage.active: keptOnstage
    enabled: shown
    opacity: shown ? 1 : 0

    Behavior on opacity {
        NumberAnimation {
            id: fade
            duration: holder.fadeDuration
            easing.type: Easing.Bezier
            easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1, 1]
            onRunningChanged: {
                if (!running && !holder.shown)
                    holder.keptOnstage = false
            }
        }
    }

    onShownChanged: {
        if (shown) {
            keptOnstage = true
            made.active = true
        } else if (fadeDuration <= 0) {
            keptOnstage = false
        }
    }
    Component.onCompleted: {
        if (shown)
            made.active = true
    }

    Item {
        id: content
        anchors.fill: parent

        Loader {
            id: made
            anchors.fill: parent
            active: false
            sourceComponent: holder.pageComponent
        }
    }
}
