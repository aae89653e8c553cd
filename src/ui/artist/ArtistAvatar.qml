import QtQuick
import Qt5Compat.GraphicalEffects
import Tallowen.Kit
import Tallowen.Browse
import Tallowen.Artist

// The artist's round picture in a gleaming ring with a glow of the page's colour; a person on the
// colour without a picture. It grows a little on hover and does nothing on a tap.
HoverScale {
    id: root

    property string picture
    property color colour: "#E2AB56"
    property real size: 248

    readonly property real pixelRatio: Screen.devicePixelRatio > 0 ? Screen.devicePixelRatio : 1
    readonly property bool pictureShown: image.status === Image.Ready
    property real glowStrength: hovered ? 0.7 : 0.5
    property real glowBlur: hovered ? 60 : 44
    Behavior on glowStrength { NumberAnimation { duration: 260 } }
    Behavior on glowBlur { NumberAnimation { duration: 260 } }

    width: size
    height: size
    hoverScale: 1.035
    cursorShape: Qt.ArrowCursor

    TileShadow {
        anchors.fill: ring
        blur: 24
        offsetY: 14
        boxRadius: ring.radius
        strength: 0.30
    }
    RectangularGlow {
        anchors.fill: ring
        glowRadius: root.glowBlur / 2
        spread: root.hovered ? 0.04 : 0
        cornerRadius: ring.radius + glowRadius
        color: Qt.rgba(root.colour.r, root.colour.g, root.colour.b, root.glowStrength)
    }

    Rectangle {
        id: ring
        anchors.fill: parent
        radius: width / 2
        antialiasing: true
        color: "transparent"
        layer.enabled: true
        layer.effect: OpacityMask {
            maskSource: Rectangle { width: ring.width; height: ring.height; radius: ring.width / 2 }
        }

        ConicalGradient {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0.0; color: Qt.rgba(1, 1, 1, 0.95) }
                GradientStop { position: 0.25; color: Qt.tint(root.colour, Qt.rgba(1, 1, 1, 0.45)) }
                GradientStop { position: 0.5; color: Qt.rgba(1, 1, 1, 0.95) }
                GradientStop { position: 0.75; color: root.colour }
                GradientStop { position: 1.0; color: Qt.rgba(1, 1, 1, 0.95) }
            }
        }

        Rectangle {
            id: inner
            anchors.fill: parent
            anchors.margins: 5
            radius: width / 2
            antialiasing: true
            color: root.colour
            layer.enabled: true
            layer.effect: OpacityMask {
                maskSource: Rectangle { width: inner.width; height: inner.height; radius: inner.width / 2 }
            }

            Image {
                id: image
                objectName: "avatarPicture"
                anchors.fill: parent
                visible: root.pictureShown
                source: CoverImages.coverSource(root.picture, 2.1 * root.size, root.pixelRatio)
                fillMode: Image.PreserveAspectCrop
                asynchronous: true
                smooth: true
            }
            ArtistIcon {
                objectName: "avatarPlaceholder"
                anchors.centerIn: parent
                visible: !root.pictureShown
                name: "person"
                size: 0.42 * root.size
                color: "#FFFFFF"
            }
        }
    }
}
