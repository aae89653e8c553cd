import QtQuick
import Qt5Compat.GraphicalEffects
import Tallowen.Core
import Tallowen.Kit

// The song's cover as the stage and the flying cover draw it: the small artwork (or the
// placeholder) fills the square at once, and the large artwork fades in over it once loaded,
// decoded at 512 or 1024 pixels by the shown size.
Item {
    id: root

    property track track
    property real side: 300
    property real cornerRadius: 22
    readonly property real pixelRatio: Screen.devicePixelRatio > 0 ? Screen.devicePixelRatio : 1
    readonly property int decodeSize: side * pixelRatio > 512 ? 1024 : 512
    readonly property bool hasLargeArt: track.artworkLarge !== "" && track.artworkLarge !== track.artwork
    readonly property bool largeShown: large.status === Image.Ready

    objectName: "nowPlayingCover"
    width: side
    height: side

    Item {
        id: face
        anchors.fill: parent
        layer.enabled: root.cornerRadius > 0
        layer.effect: OpacityMask {
            maskSource: Rectangle { width: face.width; height: face.height; radius: root.cornerRadius; antialiasing: true }
        }

        CoverArt {
            anchors.centerIn: parent
            item: root.track
            size: 120
            scale: root.side / 120
        }

        Image {
            id: large
            objectName: "largeArtwork"
            anchors.fill: parent
            visible: root.hasLargeArt
            asynchronous: true
            fillMode: Image.PreserveAspectCrop
            sourceSize.width: root.decodeSize
            sourceSize.height: root.decodeSize
            source: root.hasLargeArt ? CoverImages.coverSource(root.track.artworkLarge, root.decodeSize, 1) : ""
            opacity: 0
            onStatusChanged: {
                if (status !== Image.Ready)
                    opacity = 0
                else if (KitEnvironment.reduceMotion)
                    opacity = 1
                else
                    fadeIn.restart()
            }
            NumberAnimation { id: fadeIn; target: large; property: "opacity"; from: 0; to: 1; duration: 350 }
        }
    }
}
