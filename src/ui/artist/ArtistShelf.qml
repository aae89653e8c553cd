import QtQuick
import Tallowen.Kit
import Tallowen.Browse
import Tallowen.Artist

// A titled horizontal shelf of the artist page: releases or "Fans also like", 176 px slots 20 px
// apart, with Back and More once they do not all fit. The list is not clipped, so hover growth and
// shadows pass its edges. An arrow glides by 0.8 of the visible width.
Column {
    id: root

    property string title
    property real listHeight: 238
    property alias model: list.model
    property alias delegate: list.delegate
    readonly property alias list: list

    readonly property real offset: list.contentX - list.originX
    readonly property real maxOffset: Math.max(0, list.contentWidth - list.width)
    // Settled after the first frame; until then (and when everything fits) no arrows.
    property bool measured: false
    readonly property bool canBack: measured && FeedRules.shelfCanBack(offset)
    readonly property bool canMore: measured && FeedRules.shelfCanMore(offset, maxOffset)

    function scrollPage(direction) {
        const target = FeedRules.shelfTarget(offset, direction, list.width, maxOffset)
        glide.stop()
        if (KitEnvironment.reduceMotion) {
            list.contentX = list.originX + target
            return
        }
        glide.to = list.originX + target
        glide.start()
    }

    spacing: 0

    ArtistSectionTitle {
        width: root.width
        title: root.title

        Row {
            visible: root.canBack || root.canMore
            spacing: 8
            ArtistIconButton {
                objectName: "shelfBack"
                icon: "chevron-left"
                message: "Back"
                size: 34
                onTap: root.canBack ? function() { root.scrollPage(-1) } : null
            }
            ArtistIconButton {
                objectName: "shelfMore"
                icon: "chevron-right"
                message: "More"
                size: 34
                onTap: root.canMore ? function() { root.scrollPage(1) } : null
            }
        }
    }

    ListView {
        id: list
        objectName: "artistShelfList"
        width: root.width
        height: root.listHeight
        orientation: ListView.Horizontal
        spacing: 20
        clip: false
        boundsBehavior: Flickable.StopAtBounds
        cacheBuffer: 600
        Accessible.role: Accessible.List
        Accessible.name: root.title

        EaseOutAnimation {
            id: glide
            target: list
            property: "contentX"
            duration: 520
        }
    }

    Component.onCompleted: Qt.callLater(function() { root.measured = true }) // qmllint disable type
}
