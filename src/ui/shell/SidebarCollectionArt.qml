import QtQuick
import Qt5Compat.GraphicalEffects
import Tallowen.Kit

// A collection's picture: its placeholder colour with a playlist icon that fades out as the box
// widens from 40 to 100 px, under the cover when there is one.
Item {
    id: root

    property string collectionId
    property string artwork
    property real radius: 14

    Rectangle {
        anchors.fill: parent
        radius: root.radius
        color: Kit.placeholderColorFor(root.collectionId)

        KitIcon {
            anchors.centerIn: parent
            name: "queue"
            size: 18
            color: Qt.rgba(1, 1, 1, 0.9)
            opacity: Math.max(0, Math.min(1, (100 - root.width) / 60))
        }
    }

    // Decoded at 512 px. Two pictures take turns: a new address loads into the hidden one, and the
    // shown one stays until it is ready, so a changed cover never blinks through the placeholder.
    // An error (or no address) shows the placeholder. Rounded through a layer, made only while
    // there is a picture to round.
    readonly property url wanted: CoverImages.coverSource(root.artwork, 512, 1)
    property int shown: 0
    readonly property Image shownPicture: shown === 0 ? first : second

    onWantedChanged: {
        if (String(shownPicture.source) === String(wanted))
            return
        const next = shown === 0 ? second : first
        next.source = wanted
        settle(next)
    }
    Component.onCompleted: {
        first.source = wanted
        settle(first)
    }

    // Shows `picture` once it holds the wanted address and has finished loading, either way.
    function settle(picture) {
        if (String(picture.source) !== String(wanted) || picture.status === Image.Loading)
            return
        shown = picture === first ? 0 : 1
    }

    component Picture: Image {
        anchors.fill: parent
        layer.enabled: visible
        layer.effect: OpacityMask {
            maskSource: Rectangle { width: root.width; height: root.height; radius: root.radius; antialiasing: true }
        }
        sourceSize.width: 512
        sourceSize.height: 512
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        smooth: true
        onStatusChanged: root.settle(this)
    }

    Picture {
        id: first
        objectName: root.shown === 0 ? "sidebarCover" : "sidebarCoverIncoming"
        visible: root.shown === 0 && status === Image.Ready
    }

    Picture {
        id: second
        objectName: root.shown === 1 ? "sidebarCover" : "sidebarCoverIncoming"
        visible: root.shown === 1 && status === Image.Ready
    }
}
