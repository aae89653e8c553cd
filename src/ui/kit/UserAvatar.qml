import QtQuick
import Qt5Compat.GraphicalEffects
import Tallowen.Kit

// The user's round avatar: the profile picture, or the first letter of the name on the warm
// gradient; with `showRing`, set in a white ring inside a gradient ring.
Item {
    id: root

    property real size: 38
    property bool showRing: false
    property string userName: KitEnvironment.userName
    property url picture: KitEnvironment.profilePicture
    readonly property url safePicture: Kit.safeImageSource(picture)
    readonly property string initial: Kit.avatarInitial(userName)
    readonly property real pad: 0.035 * size

    implicitWidth: showRing ? 1.14 * size : size
    implicitHeight: implicitWidth

    component GradientDisc: Rectangle {
        radius: width / 2
        // A vertical gradient on a disc turned a quarter back runs from top left to bottom right.
        rotation: -45
        antialiasing: true
        gradient: Gradient {
            GradientStop { position: 0; color: "#E8896F" }
            GradientStop { position: 1; color: "#E2AB56" }
        }
    }

    GradientDisc {
        visible: root.showRing
        anchors.fill: parent
    }
    Rectangle {
        visible: root.showRing
        anchors.centerIn: parent
        width: root.size + 2 * root.pad
        height: width
        radius: width / 2
        color: "white"
        antialiasing: true
    }

    Item {
        id: face
        anchors.centerIn: parent
        width: root.size
        height: root.size

        GradientDisc {
            anchors.fill: parent
            visible: photo.status !== Image.Ready
        }
        Text {
            anchors.centerIn: parent
            visible: photo.status !== Image.Ready
            text: root.initial
            textFormat: Text.PlainText
            color: "white"
            font.family: Themes.buildAppTheme().fontFamily
            font.pixelSize: 0.42 * root.size
            font.weight: 800
            lineHeight: 1.0
        }

        Image {
            id: photo
            anchors.fill: parent
            source: root.safePicture
            sourceSize.width: Math.round(2 * root.size)
            sourceSize.height: Math.round(2 * root.size)
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            visible: status === Image.Ready
            layer.enabled: visible
            layer.effect: OpacityMask {
                maskSource: Rectangle {
                    width: photo.width
                    height: photo.height
                    radius: width / 2
                    antialiasing: true
                }
            }
        }
    }
}
