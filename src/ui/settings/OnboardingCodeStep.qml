import QtQuick
import Tallowen.Core
import Tallowen.Settings

// Step 6: the code mailed to the Gmail address, typed back to show the address is the user's.
Column {
    id: root

    property var flow

    spacing: 0

    function escaped(text) {
        return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
    }

    OnboardingStepHeader {
        icon: "mail-open"
        colour: "#EA4335"
        title: "Check your Gmail"
    }
    Item { width: 1; height: 12 }
    OnboardingText {
        objectName: "codeSentLine"
        width: root.width
        textFormat: Text.StyledText
        text: "We sent a 6-digit code to <b><font color=\"#292822\">" + root.escaped(SecurityForms.masked(root.flow.codeAddress))
              + "</font></b>. Type it here to show it’s yours."
    }
    Item { width: 1; height: 24 }
    // A new address starts a fresh code step.
    Repeater {
        model: [root.flow.codeAddress]
        delegate: EmailCodeStep {
            required property string modelData
            objectName: "onboardingCodeStep"
            width: root.width
            security: AppStore.securityState
            address: modelData
            userName: root.flow.userName.trim()
            onVerified: root.flow.codeVerified()
        }
    }
}
