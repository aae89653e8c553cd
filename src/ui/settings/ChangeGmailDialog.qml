import QtQuick
import Tallowen.Core
import Tallowen.Settings

// "Change your Gmail": the password, then a code to the new address. The new address is stored
// the moment its code is right; `confirmed` tells the owner so once the dialog has closed.
Column {
    id: root

    property var dialog
    property string address
    readonly property bool confirmed: form.confirmed
    readonly property string title: form.passwordOk ? "Check your new Gmail" : "Change your Gmail"

    spacing: 12

    ChangeGmailDialogModel {
        id: form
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
        visible: !form.passwordOk
        text: "To " + form.address + ". First, your password."
    }
    PasswordField {
        id: field
        width: root.width
        visible: !form.passwordOk
        label: "Password"
        autofocus: true
        submits: true
        onSubmitted: form.checkPassword(field.text)
    }
    CardMessageLine {
        width: root.width
        visible: !form.passwordOk
        text: form.error
    }
    CardButtons {
        width: root.width
        visible: !form.passwordOk
        confirmLabel: "Continue"
        busy: form.busy
        onCancelled: if (root.dialog) root.dialog.close()
        onConfirmed: form.checkPassword(field.text)
    }
    // The second step: the code.
    Loader {
        width: root.width
        active: form.passwordOk
        sourceComponent: Column {
            spacing: 12
            CardLine {
                width: parent.width
                text: "We sent a 6-digit code to " + SecurityForms.masked(form.address) + "."
            }
            EmailCodeStep {
                width: parent.width
                security: AppStore.securityState
                address: form.address
                userName: AppStore.userName
                onVerified: if (root.dialog) root.dialog.close()
            }
        }
    }
}
