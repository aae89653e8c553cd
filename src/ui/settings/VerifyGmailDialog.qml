import QtQuick
import Tallowen.Core
import Tallowen.Settings

// "Verify your Gmail": a code to the address proves it. The lock records the verification itself.
Column {
    id: root

    property var dialog
    property string address
    readonly property string title: "Verify your Gmail"

    signal verified()

    spacing: 12

    CardTitle {
        width: root.width
        text: root.title
    }
    CardLine {
        width: root.width
        text: "We sent a 6-digit code to " + SecurityForms.masked(root.address) + "."
    }
    EmailCodeStep {
        width: root.width
        security: AppStore.securityState
        address: root.address
        userName: AppStore.userName
        onVerified: {
            root.verified()
            if (root.dialog)
                root.dialog.close()
        }
    }
}
