import QtQuick
import Tallowen.Settings

// Step 5: the Gmail address the profile is set up with. A stored address that a password guards
// shows locked; on a PC that already has a password, the password comes before a new address.
Column {
    id: root

    property var flow

    spacing: 0

    OnboardingStepHeader {
        icon: "mail"
        colour: "#EA4335"
        title: "Your Gmail address"
    }
    Item { width: 1; height: 12 }
    OnboardingText {
        width: root.width
        text: "Tallowen asks for a Gmail address to set up your profile. It's kept on this computer."
    }
    Item { width: 1; height: 20 }

    // A password already guards this PC: it is asked before the address may change.
    Column {
        width: root.width
        visible: root.flow.gmailNeedsPassword
        spacing: 10
        OnboardingText {
            width: root.width
            text: "This computer already has a Tallowen password. Type it to set your Gmail address."
        }
        PasswordField {
            objectName: "currentPasswordField"
            width: root.width
            label: "Your password"
            autofocus: root.flow.gmailNeedsPassword
            text: root.flow.currentPassword
            onEdited: text => root.flow.currentPassword = text
        }
        OnboardingStatusLine {
            objectName: "currentPasswordLine"
            width: root.width
            text: root.flow.gmailPasswordError
            kind: text !== "" ? "problem" : ""
        }
    }

    Column {
        width: root.width
        visible: !root.flow.gmailNeedsPassword
        spacing: 0

        Rectangle {
            objectName: "lockedGmail"
            visible: root.flow.gmailLocked
            width: root.width
            height: 52
            radius: 14
            color: Qt.rgba(1, 1, 1, 0.6)
            border.width: 1
            border.color: "#EADFD0"
            Row {
                anchors.verticalCenter: parent.verticalCenter
                x: 18
                spacing: 10
                SettingsGlyph {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "lock"
                    colour: "#7E7A70"
                    size: 18
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.flow.gmail
                    textFormat: Text.PlainText
                    color: "#292822"
                    font.pixelSize: 16
                    font.weight: Font.DemiBold
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
        }
        Item { width: 1; height: root.flow.gmailLocked ? 8 : 0 }
        OnboardingText {
            visible: root.flow.gmailLocked
            width: root.width
            text: "To change it, go to Settings → Profile. It asks for your password first."
        }

        Loader {
            width: root.width
            active: !root.flow.gmailLocked && !root.flow.gmailNeedsPassword
            visible: active
            sourceComponent: OnboardingTextField {
                objectName: "gmailField"
                width: root.width
                hint: "alex.example@gmail.com"
                label: "Gmail address"
                maximumLength: 60
                text: root.flow.gmail
                onEdited: text => root.flow.gmail = text
                onFocusLost: root.flow.gmailFocusLost()
            }
        }
        Item { width: 1; height: 10 }
        OnboardingStatusLine {
            objectName: "gmailLine"
            width: root.width
            text: root.flow.gmailStatusText
            kind: root.flow.gmailStatus === OnboardingFlow.Good ? "good"
                : root.flow.gmailStatus === OnboardingFlow.Problem ? "problem" : ""
        }
    }
}
