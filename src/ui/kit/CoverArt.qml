import QtQuick
import Qt5Compat.GraphicalEffects
import Tallowen.Kit

// A square cover with rounded corners, decoded no larger than the screen needs, over the item's
// own placeholder colour with a music note while it loads or when there is none.
Item {
    id: root

    // Anything with id, artwork and artworkLarge: a track or a collection.
    property var item: null
    property real size: 48
    property real cornerRadius: 0
    property bool useLargeArt: false

    readonly property string address: item ? String((useLargeArt ? item.artworkLarge : item.artwork) || "") : ""
    readonly property real pixelRatio: Screen.devicePixelRatio > 0 ? Screen.devicePixelRatio : 1
    readonly property int bucket: CoverImages.bucketFor(size, pixelRatio)
    readonly property bool pictureShown: picture.status === Image.Ready

    width: size
    height: size

    Item {
        id: face
        anchors.fill: parent
        layer.enabled: root.cornerRadius > 0
        layer.effect: OpacityMask {
            maskSource: Rectangle {
                width: face.width
                height: face.height
                radius: root.cornerRadius
                antialiasing: true
            }
        }

        Rectangle {
            objectName: "coverPlaceholder"
            anchors.fill: parent
            visible: !root.pictureShown
            color: Kit.placeholderColorFor(root.item ? String(root.item.id) : "")

            MusicNotePainter {
                anchors.centerIn: parent
                width: 0.42 * root.size
                height: width
                colour: Qt.rgba(1, 1, 1, 0.9)
            }
        }

        Image {
            id: picture
            objectName: "coverPicture"
            anchors.fill: parent
            visible: root.pictureShown
            source: CoverImages.coverSource(root.address, root.size, root.pixelRatio)
            sourceSize.width: root.bucket
            sourceSize.height: root.bucket
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            smooth: true
            mipmap: false
        }
    }
}
