import QtQuick
import Qt5Compat.GraphicalEffects
import Tallowen.Kit
import Tallowen.Release

// The editor's cover tile: the chosen photo, else the playlist's cover, else a music icon on the
// playlist's colour. Hovering it (or having no picture) shows what a tap does; a tap opens the
// photo picker. With a photo chosen in this dialog, a small button drops it again.
HoverScale {
    id: root

    property color colour: "#E2AB56"
    // An image address or a "tallowen-cover:" key; "" for none.
    property string address
    property bool picking: false
    property bool canDrop: false

    signal choose()
    signal drop()

    readonly property bool hasPicture: address !== ""
    readonly property bool overlayShown: hovered || picking || !hasPicture

    objectName: "coverChooser"
    width: 112
    height: 112
    hoverScale: 1.04
    tappable: true
    focusRingRadius: 20
    onTapped: root.choose()
    Accessible.name: root.hasPicture ? "Change photo" : "Choose photo"
    Accessible.description: root.picking ? "Busy" : ""

    RectangularGlow {
        anchors.fill: tile
        anchors.topMargin: 8
        anchors.bottomMargin: -8
        glowRadius: root.hovered ? 13 : 10
        spread: 0
        cornerRadius: tile.radius + glowRadius
        color: Qt.rgba(root.colour.r, root.colour.g, root.colour.b, root.hovered ? 0.55 : 0.4)
        Behavior on glowRadius { NumberAnimation { duration: 300 } }
    }

    Rectangle {
        id: tile
        anchors.fill: parent
        radius: 20
        color: root.colour
        Behavior on color { ColorAnimation { duration: 300 } }

        KitIcon {
            anchors.centerIn: parent
            visible: !root.hasPicture
            name: "queue-music"
            size: 44
            color: Qt.rgba(1, 1, 1, 0.92)
        }

        Item {
            id: face
            anchors.fill: parent
            layer.enabled: true
            layer.effect: OpacityMask {
                maskSource: Rectangle { width: face.width; height: face.height; radius: 20 }
            }

            Image {
                id: picture
                objectName: "coverPicture"
                anchors.fill: parent
                source: CoverImages.coverSource(root.address, 112, Screen.devicePixelRatio > 0 ? Screen.devicePixelRatio : 1)
                fillMode: Image.PreserveAspectCrop
                asynchronous: true
                opacity: status === Image.Ready ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: 350 } }
            }

            Rectangle {
                id: overlay
                anchors.fill: parent
                opacity: root.overlayShown ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: 200 } }
                gradient: Gradient {
                    GradientStop { position: 0; color: Qt.rgba(0, 0, 0, root.hasPicture ? 0.25 : 0) }
                    GradientStop { position: 1; color: Qt.rgba(0, 0, 0, root.hasPicture ? 0.55 : 0.18) }
                }

                Column {
                    readonly property bool atBottom: !root.hasPicture && !root.hovered && !root.picking
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: atBottom ? parent.height - height - 8 : (parent.height - height) / 2
                    spacing: 4

                    BusySpinner {
                        anchors.horizontalCenter: parent.horizontalCenter
                        visible: root.picking
                        size: 22
                        colour: "white"
                    }
                    KitIcon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        visible: !root.picking && (root.hasPicture || root.hovered)
                        name: "camera"
                        size: 24
                        color: "white"
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        visible: !root.picking
                        text: root.hasPicture ? "Change photo" : "Choose photo"
                        textFormat: Text.PlainText
                        font.pixelSize: 12
                        font.weight: Font.ExtraBold
                        font.letterSpacing: 0.2
                        color: "white"
                    }
                }
            }
        }
    }

    HoverTooltip {
        x: root.width - width - 6
        y: 6
        width: 24
        height: 24
        visible: root.canDrop
        message: "Don\u2019t use this photo"

        HoverScale {
            objectName: "dropChosenCover"
            anchors.fill: parent
            hoverScale: 1.1
            tappable: root.canDrop
            focusRingRadius: 12
            onTapped: root.drop()
            Accessible.name: "Don\u2019t use this photo"

            Rectangle {
                anchors.fill: parent
                radius: 12
                color: Qt.rgba(0, 0, 0, 0.45)
            }
            KitIcon {
                anchors.centerIn: parent
                name: "close"
                size: 13
                color: "white"
            }
        }
    }
}
