import QtQuick
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Settings

// "Sign out everywhere?": what it does here, and the sign-out. A failure to reach the account
// server is said once the dialog has gone.
Column {
    id: root

    property var dialog
    readonly property string title: "Sign out everywhere?"

    spacing: 14

    SignOutEverywhereDialogModel {
        id: signOut
        store: AppStore
        onFinished: failure => {
            if (failure !== "")
                Popups.showToast(root, failure)
            if (root.dialog)
                root.dialog.close()
        }
    }

    CardTitle {
        width: root.width
        text: root.title
    }
    Column {
        width: root.width
        spacing: 10
        Repeater {
            model: signOut.consequences
            delegate: Row {
                required property var modelData
                width: root.width
                spacing: 10
                SettingsGlyph {
                    name: modelData.icon
                    size: 18
                    colour: "#7E7A70"
                }
                Text {
                    width: root.width - 28
                    text: modelData.text
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: "#292822"
                    font.pointSize: 13.5 * 0.75
                    lineHeight: 1.4
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
        }
    }
    CardButtons {
        width: root.width
        confirmLabel: "Sign out everywhere"
        accent: "#C0504D"
        busy: signOut.busy
        onCancelled: if (root.dialog) root.dialog.close()
        onConfirmed: signOut.confirm()
    }
}
