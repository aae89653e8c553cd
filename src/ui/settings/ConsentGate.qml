import QtQuick
import Qt5Compat.GraphicalEffects
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Settings

// Covers the app until the current Terms of Use and Privacy Policy are accepted with "I agree".
// The documents open over it; reading them accepts nothing.
FocusScope {
    id: root
    objectName: "consentGate"
    focus: true

    readonly property color accent: "#E2AB56"

    Component.onCompleted: forceActiveFocus()
    // Nothing reaches the app's shortcuts under the gate but the fullscreen key, and Tab stays
    // among the gate's own controls.
    Keys.onPressed: event => {
        if (event.key !== Qt.Key_F11)
            event.accepted = true
    }
    FocusTrap {}

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0x2B / 255, 0x17 / 255, 0x2B / 255, 0.45)
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        onWheel: wheel => wheel.accepted = true
    }

    RectangularGlow {
        anchors.fill: card
        anchors.topMargin: 18
        anchors.bottomMargin: -18
        glowRadius: 24
        spread: 0
        cornerRadius: card.radius + glowRadius
        color: Qt.rgba(0.12, 0.05, 0.1, 0.25)
    }

    Rectangle {
        id: card
        objectName: "consentCard"
        anchors.centerIn: parent
        width: 480
        height: column.implicitHeight + 2 * 32
        radius: 28
        color: "#FBF6EC"

        Column {
            id: column
            x: 32
            y: 32
            width: card.width - 64
            spacing: 0

            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 58
                height: 58
                radius: 29
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: "#E8896F" }
                    GradientStop { position: 1; color: "#E2AB56" }
                }
                SettingsGlyph {
                    anchors.centerIn: parent
                    name: "shield"
                    size: 28
                    colour: "white"
                    strokeWidth: 2.2
                }
            }
            Item { width: 1; height: 18 }
            Text {
                width: column.width
                horizontalAlignment: Text.AlignHCenter
                text: "Our Terms and Privacy Policy"
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: "#292822"
                font.pixelSize: 21
                font.weight: Font.Black
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Item { width: 1; height: 10 }
            Text {
                width: column.width
                horizontalAlignment: Text.AlignHCenter
                text: "They explain what Tallowen keeps, what goes to Tallowen’s server when you sign in, and the rules for using the app. Please read them, then agree to carry on."
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: "#5E594F"
                font.pointSize: 13.5 * 0.75
                lineHeight: 1.35
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Item { width: 1; height: 14 }
            LegalLinks {
                width: column.width
                prefix: "Read the"
            }
            Item { width: 1; height: 22 }
            HoverScale {
                id: agree
                objectName: "legal-agree"
                width: column.width
                height: 50
                hoverScale: 1.02
                tappable: true
                activeFocusOnTab: true
                onTapped: AppStore.acceptLegalTerms()
                Accessible.role: Accessible.Button
                Accessible.name: "I agree"
                Accessible.focusable: true
                Accessible.onPressAction: AppStore.acceptLegalTerms()
                Keys.onSpacePressed: AppStore.acceptLegalTerms()
                Keys.onReturnPressed: AppStore.acceptLegalTerms()

                Rectangle {
                    anchors.fill: parent
                    radius: 25
                    color: agree.hovered ? "#D99E45" : root.accent
                    border.width: agree.activeFocus ? 2 : 0
                    border.color: "white"
                    Behavior on color { ColorAnimation { duration: 160 } }
                }
                Text {
                    anchors.centerIn: parent
                    text: "I agree"
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: 15
                    font.weight: Font.ExtraBold
                }
            }
        }
    }
}
