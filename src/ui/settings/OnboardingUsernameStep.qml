import QtQuick
import Tallowen.Settings

// Step 4: the username, with a preview of how Tallowen will greet the user under it.
Column {
    id: root

    property var flow

    spacing: 0

    OnboardingTitle {
        width: root.width
        text: "What should we call you?"
    }
    Item { width: 1; height: 8 }
    OnboardingText {
        width: root.width
        text: "Pick a username. You can change it any time in Settings."
    }
    Item { width: 1; height: 22 }
    OnboardingTextField {
        objectName: "usernameField"
        width: root.width
        hint: "Your username"
        label: "Username"
        maximumLength: 20
        text: root.flow.userName
        onEdited: text => root.flow.userName = text
    }
    Item { width: 1; height: 10 }
    OnboardingStatusLine {
        objectName: "usernameLine"
        width: root.width
        text: root.flow.usernameLine
        kind: root.flow.usernameLineIsProblem ? "problem" : ""
    }
}
