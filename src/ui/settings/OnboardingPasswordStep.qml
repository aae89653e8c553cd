import QtQuick
import Tallowen.Settings

// Step 7: the app password, typed twice, with its strength and a line that says whether the two
// match, or why the password cannot be used.
Column {
    id: root

    property var flow

    spacing: 0

    OnboardingStepHeader {
        icon: "lock"
        colour: "#E2AB56"
        title: "Create a password"
    }
    Item { width: 1; height: 12 }
    OnboardingText {
        width: root.width
        text: "You’ll use it to open Tallowen on this computer. If you forget it, a code to your Gmail resets it."
    }
    Item { width: 1; height: 20 }
    PasswordField {
        objectName: "newPasswordField"
        width: root.width
        label: "Password"
        autofocus: true
        text: root.flow.password
        onEdited: text => root.flow.password = text
    }
    Item { width: 1; height: 10 }
    PasswordStrengthMeter {
        width: root.width
        password: root.flow.password
    }
    Item { width: 1; height: 14 }
    PasswordField {
        objectName: "againPasswordField"
        width: root.width
        label: "Type it again"
        text: root.flow.passwordAgain
        onEdited: text => root.flow.passwordAgain = text
    }
    Item { width: 1; height: 10 }
    OnboardingStatusLine {
        objectName: "matchLine"
        width: root.width
        elide: true
        problemIcon: root.flow.matchStatus === OnboardingFlow.Breached ? "shield-alert" : "alert"
        text: root.flow.matchText
        kind: root.flow.matchStatus === OnboardingFlow.Match ? "good"
            : root.flow.matchStatus === OnboardingFlow.None ? "" : "problem"
    }
}
