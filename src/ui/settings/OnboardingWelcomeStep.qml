import QtQuick
import Qt5Compat.GraphicalEffects
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Settings

// Step 0: the floating logo, the welcome and the notice that pressing "Get started" accepts the
// Terms of Use and the Privacy Policy.
Column {
    id: root

    property var flow

    spacing: 0

    Item {
        width: root.width
        height: 104 + 12

        Item {
            id: logoFrame
            width: 104
            height: 104
            anchors.horizontalCenter: parent.horizontalCenter
            y: 6 + (KitEnvironment.reduceMotion ? 0 : 5 * Math.sin(2 * Math.PI * floater.phase))

            RectangularGlow {
                anchors.fill: parent
                glowRadius: 18
                spread: 0.05
                cornerRadius: 28 + glowRadius
                color: Qt.rgba(0xE8 / 255, 0x89 / 255, 0x6F / 255, 0.28)
            }
            Rectangle {
                anchors.fill: parent
                radius: 28
                color: "transparent"
                clip: true
                LogoMark {
                    anchors.centerIn: parent
                    size: 104
                }
            }
        }

        LoopAnimation {
            id: floater
            period: 3200
            smooth: true
            running: root.visible && root.Stage.active && !KitEnvironment.reduceMotion
        }
    }
    Item { width: 1; height: 22 }
    OnboardingTitle {
        width: root.width
        horizontalAlignment: Text.AlignHCenter
        text: "Welcome to Tallowen"
    }
    Item { width: 1; height: 10 }
    OnboardingText {
        width: root.width
        horizontalAlignment: Text.AlignHCenter
        text: "Your Spotify, independent artists, the world's charts and lyrics — together in one calm, beautiful place."
    }
    Item { width: 1; height: 22 }
    LegalLinks {
        width: root.width
        prefix: "By clicking Get started, you agree to the"
    }
}
