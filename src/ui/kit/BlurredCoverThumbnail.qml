import QtQuick
import Tallowen.Kit

// A cover as a tiny blurred picture stretched behind cards and headers, tinted when asked; the
// background colour while there is none.
Rectangle {
    id: root

    property string url: ""
    property color backgroundColour: "#2B2520"
    // Laid over the picture's own pixels; screens pass a dark colour at 50 % to 58 %.
    property color tintColour: "transparent"

    readonly property bool pictureShown: picture.status === Image.Ready

    color: backgroundColour

    Image {
        id: picture
        objectName: "thumbnailPicture"
        anchors.fill: parent
        visible: root.pictureShown
        source: CoverImages.thumbnailSource(root.url)
        fillMode: Image.PreserveAspectCrop
        horizontalAlignment: Image.AlignHCenter
        verticalAlignment: Image.AlignVCenter
        asynchronous: true
        smooth: true
    }

    Rectangle {
        anchors.fill: parent
        visible: root.pictureShown && root.tintColour.a > 0
        color: root.tintColour
    }
}
