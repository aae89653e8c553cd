import QtQuick
import Qt5Compat.GraphicalEffects
import Tallowen.Kit
import Tallowen.Browse
import Tallowen.Artist

// The bar that stands in for the header once it has scrolled away: the artist's picture and name
// (a tap goes back to the top), "Shuffle" and Play. It drops in with a little overshoot and lifts
// away again; hidden, it takes no pointer and is not on the accessibility bus.
Item {
    id: root

    property bool collapsed: false
    property string name
    property string picture
    property color colour: "#E2AB56"
    property var onScrollTop: null
    property var onPlay: null
    property var onShuffle: null

    readonly property real pixelRatio: Screen.devicePixelRatio > 0 ? Screen.devicePixelRatio : 1
    property real slide: collapsed ? 0 : -1.4 * height

    objectName: "artistStickyBar"
    height: 60
    opacity: collapsed ? 1 : 0
    visible: opacity > 0
    enabled: collapsed
    Behavior on opacity { NumberAnimation { duration: KitEnvironment.reduceMotion ? 1 : 220 } }
    Behavior on slide {
        NumberAnimation {
            duration: KitEnvironment.reduceMotion ? 1 : 340
            easing.type: Easing.Bezier
            easing.bezierCurve: root.collapsed ? [0.175, 0.885, 0.32, 1.275, 1.0, 1.0] : [0.55, 0.055, 0.675, 0.19, 1.0, 1.0]
        }
    }
    transform: Translate { y: root.slide }

    TileShadow {
        anchors.fill: panel
        blur: 22
        offsetY: 8
        boxRadius: panel.radius
        color: Qt.rgba(0x6B / 255, 0x4E / 255, 0x2E / 255, 0.12)
    }
    Rectangle {
        id: panel
        anchors.fill: parent
        radius: 22
        antialiasing: true
        color: Qt.rgba(252 / 255, 249 / 255, 244 / 255, 0.96)
        border.width: 1
        border.color: "#EDE5D9"

        HoverScale {
            id: toTop
            objectName: "stickyScrollTop"
            x: 10
            anchors.verticalCenter: parent.verticalCenter
            width: topRow.width
            height: 44
            hoverScale: 1.02
            tappable: typeof root.onScrollTop === "function"
            Accessible.name: root.name
            Accessible.description: "Back to the top"
            onTapped: {
                const tap = root.onScrollTop
                if (typeof tap === "function")
                    tap()
            }

            Row {
                id: topRow
                anchors.verticalCenter: parent.verticalCenter
                spacing: 12

                Item {
                    width: 40
                    height: 40
                    anchors.verticalCenter: parent.verticalCenter
                    RectangularGlow {
                        anchors.fill: disc
                        glowRadius: 6
                        cornerRadius: disc.radius + glowRadius
                        color: Qt.rgba(root.colour.r, root.colour.g, root.colour.b, 0.35)
                    }
                    Rectangle {
                        id: disc
                        anchors.fill: parent
                        radius: 20
                        color: root.colour
                        antialiasing: true
                        layer.enabled: true
                        layer.effect: OpacityMask {
                            maskSource: Rectangle { width: disc.width; height: disc.height; radius: disc.width / 2 }
                        }
                        Image {
                            id: picture
                            anchors.fill: parent
                            visible: status === Image.Ready
                            source: CoverImages.coverSource(root.picture, 40, root.pixelRatio)
                            fillMode: Image.PreserveAspectCrop
                            asynchronous: true
                        }
                        ArtistIcon {
                            anchors.centerIn: parent
                            visible: picture.status !== Image.Ready
                            name: "person"
                            size: 20
                            color: "#FFFFFF"
                        }
                    }
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, root.width - 300)
                    text: root.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.family: Themes.buildAppTheme().fontFamily
                    font.pixelSize: 17
                    font.weight: Font.Black
                    color: "#292822"
                }
                ArtistIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "arrow-up"
                    size: 18
                    color: "#7E7A70"
                    opacity: toTop.hovered ? 1 : 0
                    Behavior on opacity { NumberAnimation { duration: 150 } }
                }
            }
        }

        Row {
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8

            ArtistIconButton {
                objectName: "stickyShuffle"
                anchors.verticalCenter: parent.verticalCenter
                icon: "shuffle"
                message: "Shuffle"
                size: 36
                onTap: root.onShuffle
            }
            HoverScale {
                id: play
                objectName: "stickyPlay"
                anchors.verticalCenter: parent.verticalCenter
                width: playFace.width
                height: playFace.height
                hoverScale: 1.06
                tappable: typeof root.onPlay === "function"
                focusRingRadius: 20
                Accessible.name: "Play"
                onTapped: {
                    const tap = root.onPlay
                    if (typeof tap === "function")
                        tap()
                }

                RectangularGlow {
                    anchors.fill: playFace
                    glowRadius: 8
                    cornerRadius: playFace.radius + glowRadius
                    color: Qt.rgba(root.colour.r, root.colour.g, root.colour.b, play.hovered ? 0.5 : 0.3)
                }
                Rectangle {
                    id: playFace
                    width: playRow.width + 32
                    height: 38
                    radius: 19
                    antialiasing: true
                    color: root.colour
                    Row {
                        id: playRow
                        anchors.centerIn: parent
                        spacing: 6
                        ArtistIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "play"
                            size: 15
                            color: "#FFFFFF"
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "Play"
                            textFormat: Text.PlainText
                            font.family: Themes.buildAppTheme().fontFamily
                            font.pixelSize: 14
                            font.weight: Font.Black
                            color: "#FFFFFF"
                        }
                    }
                }
            }
        }
    }
}
