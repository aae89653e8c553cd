import QtQuick
import Tallowen.Core
import Tallowen.Settings

// "Set a password" or "Change your password", opened by the security section.
Column {
    id: root

    property var dialog
    readonly property string title: model.title

    spacing: 12

    PasswordDialogModel {
        id: model
        security: AppStore.securityState
        currentPassword: currentField.text
        newPassword: newField.text
        repeatedPassword: againField.text
        onDone: if (root.dialog) root.dialog.close()
    }

    CardTitle {
        width: root.width
        text: model.title
    }
    PasswordField {
        id: currentField
        width: root.width
        visible: model.changing
        label: "Current password"
        autofocus: model.changing
    }
    PasswordField {
        id: newField
        width: root.width
        label: "New password"
        autofocus: !model.changing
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
        onSubmitted: model.submit()
    }
    CardMessageLine {
        width: root.width
        text: model.message
    }
    CardButtons {
        width: root.width
        confirmLabel: "Save"
        busy: model.busy
        confirmable: model.canSave
        onCancelled: if (root.dialog) root.dialog.close()
        onConfirmed: model.submit()
    }
}
