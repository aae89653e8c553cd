import QtQuick
import Tallowen.Kit
import Tallowen.Browse

// A titled horizontal shelf of tiles, with Back and More arrows once the tiles do not all fit. The
// list is not clipped: tiles run on past the page's edge. An arrow scrolls by 0.8 of the visible
// width, gliding there (jumping with reduce motion).
Column {
    id: root

    property string title
    property string subtitle
    // Shown at the end of the title row.
    default property alias trailing: trailingHolder.data
    // The height of the box the tiles stand in, and the space between them.
    property real shelfHeight: 232
    property real gap: 12
    property alias model: list.model
    property alias delegate: list.delegate
    readonly property alias list: list

    readonly property real offset: list.contentX - list.originX
    readonly property real maxOffset: Math.max(0, list.contentWidth - list.width)
    readonly property bool canBack: FeedRules.shelfCanBack(offset)
    readonly property bool canMore: FeedRules.shelfCanMore(offset, maxOffset)

    function scrollBy(direction) {
        const target = FeedRules.shelfTarget(offset, direction, list.width, maxOffset)
        glide.stop()
        if (KitEnvironment.reduceMotion) {
            list.contentX = list.originX + target
            return
        }
        glide.to = list.originX + target
        glide.start()
    }

    spacing: 14

    Item {
        id: header
        width: root.width
        height: Math.max(titles.height, arrows.visible ? arrows.height : 0, trailingHolder.childrenRect.height)

        Column {
            id: titles
            width: Math.max(0, header.width - trailingHolder.width - (arrows.visible ? arrows.width + 12 : 0))
            spacing: 3

            TileText {
                objectName: "sectionTitle"
                width: parent.width
                text: root.title
                font.pixelSize: 20
                font.weight: Font.Bold
                font.letterSpacing: -0.2
                Accessible.role: Accessible.Heading
                Accessible.name: root.title
            }
            TileText {
                objectName: "sectionSubtitle"
                visible: root.subtitle !== ""
                width: parent.width
                text: root.subtitle
                maximumLineCount: 2
                font.pixelSize: 13
                color: "#7E7A70"
            }
        }

        Item {
            id: trailingHolder
            x: titles.width
            width: childrenRect.width
            height: header.height
        }

        Row {
            id: arrows
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: root.canBack || root.canMore
            spacing: 8

            ShelfArrowButton {
                objectName: "shelfBack"
                icon: "left"
                message: "Back"
                onTap: root.canBack ? function() { root.scrollBy(-1) } : null
            }
            ShelfArrowButton {
                objectName: "shelfMore"
                icon: "right"
                message: "More"
                onTap: root.canMore ? function() { root.scrollBy(1) } : null
            }
        }
    }

    ListView {
        id: list
        objectName: "shelfList"
        width: root.width
        height: root.shelfHeight
        orientation: ListView.Horizontal
        spacing: root.gap
        clip: false
        boundsBehavior: Flickable.StopAtBounds
        // Tiles just past the edges are built already: the list is not clipped.
        cacheBuffer: 480
        reuseItems: true
        Accessible.role: Accessible.List
        Accessible.name: root.title

        EaseOutAnimation {
            id: glide
            target: list
            property: "contentX"
            duration: 520
        }
    }
}
