import QtQuick
import Qt5Compat.GraphicalEffects
import Tallowen.Kit
import Tallowen.Settings

// The profile photo: the round avatar with its ring under a warm glow, growing a little under the
// pointer; a dark veil with a camera (a progress ring while a pick runs) and a pencil badge.
Item {
    id: root

    property bool busy: false
    property string name: "Change photo"

    signal tapped()

    implicitWidth: 104
    implicitHeight: 104

    // Round the avatar: its holder fills the hover area, which is the glow's sibling.
    RectangularGlow {
        anchors.fill: hover
        glowRadius: hover.hovered ? 22 : 14
        spread: 0.1
        cornerRadius: width / 2 + glowRadius
        color: Qt.rgba(0xE2 / 255, 0xAB / 255, 0x56 / 255, hover.hovered ? 0.45 : 0.28)
        scale: avatarHolder.scale
        Behavior on glowRadius { NumberAnimation { duration: 200 } }
    }

    HoverScale {
        id: hover
        objectName: "profileAvatar"
        anchors.fill: parent
        implicitWidth: 0
        implicitHeight: 0
        hoverScale: 1
        tappable: !root.busy
        Accessible.name: root.name
        onTapped: root.tapped()

        Item {
            id: avatarHolder
            anchors.fill: parent
            scale: hover.hovered && !KitEnvironment.reduceMotion ? 1.04 : 1
            Behavior on scale {
                NumberAnimation {
                    duration: 200
                    easing.type: Easing.Bezier
                    easing.bezierCurve: [0.175, 0.885, 0.32, 1.275, 1, 1]
                }
            }

            UserAvatar {
                anchors.fill: parent
                size: 104
                showRing: true
            }
            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: "black"
                opacity: hover.hovered || root.busy ? 0.42 : 0
                Behavior on opacity { NumberAnimation { duration: 160 } }
                SettingsGlyph {
                    anchors.centerIn: parent
                    visible: !root.busy
                    name: "camera"
                    size: 28
                    colour: "white"
                }
                BusySpinner {
                    anchors.centerIn: parent
                    visible: root.busy
                    size: 28
                    strokeWidth: 2.4
                }
            }
            Rectangle {
                width: 32
                height: 32
                radius: 16
                x: parent.width - width - 2
                y: parent.height - height - 2
                border.width: 2
                border.color: "white"
                gradient: Gradient {
                    GradientStop { position: 0; color: "#F0C27A" }
                    GradientStop { position: 1; color: "#D9894A" }
                }
                SettingsGlyph {
                    anchors.centerIn: parent
                    name: "pencil"
                    size: 16
                    colour: "white"
                }
            }
        }
    }
}
