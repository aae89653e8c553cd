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

    // Decoded at 512 px; while it loads, and after an error, the placeholder shows.
    // Rounded through a layer, made only while there is a picture to round.
    Image {
        id: picture
        objectName: "sidebarCover"
        anchors.fill: parent
        layer.enabled: visible
        layer.effect: OpacityMask {
            maskSource: Rectangle { width: picture.width; height: picture.height; radius: root.radius; antialiasing: true }
        }
        source: CoverImages.coverSource(root.artwork, 512, 1)
        visible: status === Image.Ready
        sourceSize: Qt.size(512, 512)
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        smooth: true
    }
}
