import QtQuick
import Tallowen.Core
import Tallowen.Settings

// "Set a password" or "Change your password", opened by the security section.
Column {
    id: root

    property var dialog
    readonly property string title: form.title

    spacing: 12

    PasswordDialogModel {
        id: form
        security: AppStore.securityState
        currentPassword: currentField.text
        newPassword: newField.text
        repeatedPassword: againField.text
        onDone: if (root.dialog) root.dialog.close()
    }

    CardTitle {
        width: root.width
        text: form.title
    }
    PasswordField {
        id: currentField
        width: root.width
        visible: form.changing
        label: "Current password"
        autofocus: form.changing
    }
    PasswordField {
        id: newField
        width: root.width
        label: "New password"
        autofocus: !form.changing
    }
    PasswordStrengthMeter {
        width: root.width
        password: newField.text
    }
    PasswordField {
        id: againField
        width: root.width
        label: "Type it again"
        submits: true
        onSubmitted: form.submit()
    }
    CardMessageLine {
        width: root.width
        text: form.message
    }
    CardButtons {
        width: root.width
        confirmLabel: "Save"
        busy: form.busy
        confirmable: form.canSave
        onCancelled: if (root.dialog) root.dialog.close()
        onConfirmed: form.submit()
    }
}
