import QtQuick
import Tallowen.Core
import Tallowen.Settings

// "Turn off two-step sign-in?": the password confirms it.
Column {
    id: root

    property var dialog
    readonly property string title: "Turn off two-step sign-in?"

    spacing: 12

    TwoStepOffDialogModel {
        id: form
        security: AppStore.securityState
        onDone: if (root.dialog) root.dialog.close()
    }

    CardTitle {
        width: root.width
        text: root.title
    }
    CardLine {
        width: root.width
        text: "Tallowen will only ask for the password. Enter it to confirm."
    }
    PasswordField {
        id: field
        width: root.width
        label: "Password"
        autofocus: true
        submits: true
        onSubmitted: form.confirm(field.text)
    }
    CardMessageLine {
        width: root.width
        text: form.error
    }
    CardButtons {
        width: root.width
        cancelLabel: "Keep it on"
        confirmLabel: "Turn off"
        busy: form.busy
        onCancelled: if (root.dialog) root.dialog.close()
        onConfirmed: form.confirm(field.text)
    }
}
