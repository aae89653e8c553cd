import QtQuick
import Tallowen.Core
import Tallowen.Settings

// "Change your Gmail": the password, then a code to the new address. The new address is stored
// the moment its code is right; `confirmed` tells the owner so once the dialog has closed.
Column {
    id: root

    property var dialog
    property string address
    readonly property bool confirmed: model.confirmed
    readonly property string title: model.passwordOk ? "Check your new Gmail" : "Change your Gmail"

    spacing: 12

    ChangeGmailDialogModel {
        id: model
        store: AppStore
        address: root.address
    }

    CardTitle {
        width: root.width
        text: root.title
    }
    // The first step: the password.
    CardLine {
        width: root.width
        visible: !model.passwordOk
        text: "To " + model.address + ". First, your password."
    }
    PasswordField {
        id: field
        width: root.width
        visible: !model.passwordOk
        label: "Password"
        autofocus: true
        submits: true
        onSubmitted: model.checkPassword(field.text)
    }
    CardMessageLine {
        width: root.width
        visible: !model.passwordOk
        text: model.error
    }
    CardButtons {
        width: root.width
        visible: !model.passwordOk
        confirmLabel: "Continue"
        busy: model.busy
        onCancelled: if (root.dialog) root.dialog.close()
        onConfirmed: model.checkPassword(field.text)
    }
    // The second step: the code.
    Loader {
        width: root.width
        active: model.passwordOk
        sourceComponent: Column {
            spacing: 12
            CardLine {
                width: parent.width
                text: "We sent a 6-digit code to " + SecurityForms.masked(model.address) + "."
            }
            EmailCodeStep {
                width: parent.width
                security: AppStore.securityState
                address: model.address
                userName: AppStore.userName
                onVerified: if (root.dialog) root.dialog.close()
            }
        }
    }
}
