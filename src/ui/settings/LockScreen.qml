import QtQuick
import Qt5Compat.GraphicalEffects
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Settings

// The full-window lock: a frosted card that asks for the password, counts down the waits after
// wrong tries, hands over to a code when two-step sign-in is on, and resets a forgotten password
// with a code to the verified Gmail. It never closes itself: the shell takes it away once the lock
// is open. The app's shortcuts stay under it.
FocusScope {
    id: root
    objectName: "lockScreen"
    focus: true

    readonly property alias model: lock
    readonly property real contentWidth: 392
    readonly property int fadeDuration: KitEnvironment.reduceMotion ? 0 : 260

    function escaped(text) {
        return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
    }
    function boldMasked(address) {
        return "<b>" + escaped(SecurityForms.masked(address)) + "</b>"
    }

    component StageColumn: Column {
        property int stage
        width: root.contentWidth
        opacity: lock.stage === stage ? 1 : 0
        visible: opacity > 0
        enabled: lock.stage === stage
        Behavior on opacity { NumberAnimation { duration: root.fadeDuration } }
    }
    component Title: Text {
        width: root.contentWidth
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: "#292822"
        font.pixelSize: 22
        font.weight: Font.ExtraBold
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    component Line: Text {
        width: root.contentWidth
        wrapMode: Text.Wrap
        color: "#7E7A70"
        font.pointSize: 13.5 * 0.75
        lineHeight: 1.3
        Accessible.role: Accessible.StaticText
        Accessible.name: text.replace(/<[^>]*>/g, "")
    }
    component ErrorLine: Text {
        width: root.contentWidth
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: "#C0504D"
        font.pointSize: 12.5 * 0.75
        font.weight: Font.Bold
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        Accessible.ignored: text === ""
    }
    component Gap: Item { width: 1 }

    LockScreenModel {
        id: lock
        security: AppStore.securityState
        userName: AppStore.userName
        userEmail: AppStore.userEmail
        newPassword: newField.text
        repeatedPassword: againField.text
        onPasswordUsed: passwordField.text = ""
        onStageChanged: Qt.callLater(root.focusStage) // qmllint disable type
    }

    function focusStage() {
        if (lock.stage === LockScreenModel.Password)
            passwordField.input.forceActiveFocus()
        else if (lock.stage === LockScreenModel.NewPassword)
            newField.input.forceActiveFocus()
        else
            root.forceActiveFocus()
    }

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            event.accepted = true
            if (SecurityForms.plainEnter(event.key, event.modifiers, event.isAutoRepeat))
                lock.enterPressed(passwordField.text)
            return
        }
        // Nothing reaches the app's shortcuts under the lock but the fullscreen key, and Tab
        // stays among the lock's own controls.
        if (event.key !== Qt.Key_F11)
            event.accepted = true
    }
    FocusTrap {}

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0xFB / 255, 0xF7 / 255, 0xF1 / 255, 0.25)
    }

    // The app under the lock takes no pointer input.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        onPressed: root.focusStage()
        onWheel: wheel => wheel.accepted = true
    }

    Item {
        id: card
        objectName: "lockCard"
        anchors.centerIn: parent
        width: 460
        height: stages.currentHeight + 2 * 36

        Behavior on height {
            NumberAnimation {
                duration: root.fadeDuration
                easing.type: Easing.Bezier
                easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1.0, 1.0]
            }
        }

        RectangularGlow {
            anchors.fill: parent
            anchors.topMargin: 22
            anchors.bottomMargin: -22
            glowRadius: 25
            spread: 0
            cornerRadius: 30 + glowRadius
            color: Qt.rgba(0x4A / 255, 0x3B / 255, 0x2A / 255, 0.16)
        }

        GlassPanel {
            anchors.fill: parent
            cornerRadius: 30
            fillOpacity: 0.85
            frosted: KitEnvironment.quality !== KitEnvironment.Lite
        }

        Item {
            id: stages
            x: (card.width - root.contentWidth) / 2
            y: 36
            width: root.contentWidth
            height: currentHeight
            readonly property real currentHeight: {
                switch (lock.stage) {
                case LockScreenModel.SignInCode: return signInStage.implicitHeight
                case LockScreenModel.ForgotCode: return forgotStage.implicitHeight
                case LockScreenModel.NewPassword: return newPasswordStage.implicitHeight
                case LockScreenModel.Recovery: return recoveryStage.implicitHeight
                case LockScreenModel.ForgetPc: return forgetStage.implicitHeight
                default: return passwordStage.implicitHeight
                }
            }

            // --- The password ---
            StageColumn {
                id: passwordStage
                objectName: "passwordStage"
                stage: LockScreenModel.Password

                Item {
                    width: root.contentWidth
                    height: avatar.visible ? avatar.height : logo.height
                    UserAvatar {
                        id: avatar
                        anchors.horizontalCenter: parent.horizontalCenter
                        visible: String(KitEnvironment.profilePicture) !== ""
                        size: 76
                        showRing: true
                    }
                    LogoMark {
                        id: logo
                        anchors.horizontalCenter: parent.horizontalCenter
                        visible: !avatar.visible
                        size: 64
                    }
                }
                Gap { height: 18 }
                Text {
                    objectName: "lockGreeting"
                    width: root.contentWidth
                    horizontalAlignment: Text.AlignHCenter
                    text: lock.greeting
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: "#292822"
                    font.pixelSize: 24
                    font.weight: Font.ExtraBold
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Gap { height: 6 }
                Line {
                    horizontalAlignment: Text.AlignHCenter
                    textFormat: Text.PlainText
                    text: "Enter your password to open Tallowen."
                }
                Gap { height: 22 }
                PasswordField {
                    id: passwordField
                    objectName: "passwordField"
                    width: root.contentWidth
                    label: "Password"
                    autofocus: true
                    focus: true
                    submits: true
                    onSubmitted: text => lock.unlock(text)
                }
                Gap { height: 14 }
                RememberCheckBox {
                    objectName: "rememberCheckBox"
                    label: "Remember me on this PC for 30 days"
                    checked: lock.remember
                    onToggled: checked => lock.remember = checked
                }
                Gap { height: 8 }
                ErrorLine {
                    objectName: "lockMessage"
                    height: 20
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    // One line: a long message shrinks to fit rather than push the buttons down.
                    wrapMode: Text.NoWrap
                    fontSizeMode: Text.HorizontalFit
                    minimumPointSize: 7
                    text: lock.message
                }
                Gap { height: 10 }
                Item {
                    width: root.contentWidth
                    height: unlockButton.height
                    TextButton {
                        objectName: "forgotPasswordButton"
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        label: "Forgot password?"
                        pressable: lock.canResetPassword
                        onActivated: lock.forgotPassword()
                    }
                    DialogButton {
                        id: unlockButton
                        objectName: "unlockButton"
                        anchors.right: parent.right
                        label: "Unlock"
                        icon: "lock-open"
                        busy: lock.busy
                        pressable: lock.canUnlock
                        onActivated: lock.unlock(passwordField.text)
                    }
                }
            }

            // --- The two-step sign-in code ---
            StageColumn {
                id: signInStage
                objectName: "signInCodeStage"
                stage: LockScreenModel.SignInCode

                Row {
                    spacing: 12
                    Rectangle {
                        width: 40
                        height: 40
                        radius: 13
                        color: Qt.rgba(0x72 / 255, 0xA0 / 255, 0x8B / 255, 0.14)
                        SettingsGlyph {
                            anchors.centerIn: parent
                            name: "shield-check"
                            size: 22
                            colour: "#72A08B"
                        }
                    }
                    Title {
                        width: root.contentWidth - 52
                        anchors.verticalCenter: parent.verticalCenter
                        text: "One more step"
                    }
                }
                Gap { height: 10 }
                Line {
                    textFormat: Text.StyledText
                    text: "Two-step sign-in is on. Enter the 6-digit code we sent to "
                          + root.boldMasked(lock.signInCodeAddress) + "."
                }
                Gap { height: 20 }
                Loader {
                    width: root.contentWidth
                    active: lock.stage === LockScreenModel.SignInCode
                    sourceComponent: EmailCodeStep {
                        width: root.contentWidth
                        security: AppStore.securityState
                        address: lock.signInCodeAddress
                        userName: AppStore.userName
                        onVerified: lock.finishSignIn()
                    }
                }
                Gap { height: 12 }
                TextButton {
                    objectName: "signInBackButton"
                    label: "Back"
                    icon: "back"
                    onActivated: lock.back()
                }
            }

            // --- A code for a forgotten password ---
            StageColumn {
                id: forgotStage
                objectName: "forgotCodeStage"
                stage: LockScreenModel.ForgotCode

                Title { text: "Reset your password" }
                Gap { height: 10 }
                Line {
                    textFormat: Text.StyledText
                    text: "We’ll send a 6-digit code to " + root.boldMasked(lock.resetAddress) + "."
                }
                ErrorLine {
                    objectName: "resetNotice"
                    visible: lock.resetNotice !== ""
                    topPadding: 8
                    text: lock.resetNotice
                }
                Gap { height: 20 }
                Loader {
                    width: root.contentWidth
                    active: lock.stage === LockScreenModel.ForgotCode
                    sourceComponent: EmailCodeStep {
                        width: root.contentWidth
                        security: AppStore.securityState
                        address: lock.resetAddress
                        userName: AppStore.userName
                        onVerified: lock.resetCodeVerified()
                    }
                }
                Gap { height: 12 }
                TextButton {
                    objectName: "forgotBackButton"
                    label: "Back"
                    icon: "back"
                    onActivated: lock.back()
                }
            }

            // --- The new password ---
            StageColumn {
                id: newPasswordStage
                objectName: "newPasswordStage"
                stage: LockScreenModel.NewPassword

                Title { text: "Choose a new password" }
                Gap { height: 18 }
                PasswordField {
                    id: newField
                    objectName: "newPasswordField"
                    width: root.contentWidth
                    label: "New password"
                }
                Gap { height: 10 }
                PasswordStrengthMeter {
                    width: root.contentWidth
                    password: newField.text
                }
                Gap { height: 14 }
                PasswordField {
                    id: againField
                    objectName: "repeatPasswordField"
                    width: root.contentWidth
                    label: "Type it again"
                    submits: true
                    onSubmitted: lock.saveNewPassword()
                }
                ErrorLine {
                    objectName: "newPasswordError"
                    visible: lock.error !== ""
                    topPadding: 10
                    text: lock.error
                }
                Gap { height: 18 }
                Item {
                    width: root.contentWidth
                    height: saveButton.height
                    DialogButton {
                        id: saveButton
                        objectName: "saveNewPasswordButton"
                        anchors.right: parent.right
                        label: "Save and open"
                        icon: "check"
                        busy: lock.busy
                        pressable: lock.canSave
                        onActivated: lock.saveNewPassword()
                    }
                }
            }

            // --- A security file that could not be trusted ---
            StageColumn {
                id: recoveryStage
                objectName: "recoveryStage"
                stage: LockScreenModel.Recovery

                Title { text: "Tallowen can’t check your password" }
                Gap { height: 10 }
                Line {
                    textFormat: Text.StyledText
                    text: lock.canResetPassword
                          ? "The lock’s settings on this PC couldn’t be read, so your password can’t be checked. Reset it with a code sent to "
                            + root.boldMasked(lock.resetAddress) + ", or forget this PC and start again."
                          : "The lock’s settings on this PC couldn’t be read, and there is no verified Gmail to send a reset code to. Forget this PC to start again."
                }
                Gap { height: 22 }
                Item {
                    width: root.contentWidth
                    height: resetButton.height
                    TextButton {
                        objectName: "forgetThisPcButton"
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        label: "Forget this PC"
                        onActivated: lock.askForgetThisPc()
                    }
                    DialogButton {
                        id: resetButton
                        objectName: "sendResetCodeButton"
                        anchors.right: parent.right
                        visible: lock.canResetPassword
                        label: "Reset with a code"
                        onActivated: lock.forgotPassword()
                    }
                }
            }

            // --- "Forget this PC", confirmed ---
            StageColumn {
                id: forgetStage
                objectName: "forgetPcStage"
                stage: LockScreenModel.ForgetPc

                Title { text: "Forget this PC?" }
                Gap { height: 10 }
                Line {
                    textFormat: Text.PlainText
                    text: lock.forgetWarning
                }
                ErrorLine {
                    visible: lock.error !== ""
                    topPadding: 10
                    text: lock.error
                }
                Gap { height: 22 }
                Item {
                    width: root.contentWidth
                    height: forgetButton.height
                    TextButton {
                        objectName: "forgetBackButton"
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        label: "Back"
                        icon: "back"
                        onActivated: lock.back()
                    }
                    DialogButton {
                        id: forgetButton
                        objectName: "confirmForgetButton"
                        anchors.right: parent.right
                        label: "Forget this PC"
                        accent: "#C9604F"
                        onActivated: lock.forgetThisPc()
                    }
                }
            }
        }
    }
}
