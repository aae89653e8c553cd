import QtQuick
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Shell

// Raises "Make Tallowen lighter?" over the shell when the frame watch asks for it, hands the
// answer to the performance mode and, after a yes, says so in a toast.
Item {
    id: host

    // The item the dialog and the toast are shown over (the shell).
    property Item view: parent
    property bool answer: false
    readonly property alias prompt: prompt

    LighterPrompt {
        id: prompt
        store: AppStore
        shellShown: host.view !== null && host.view.visible
        onDialogWanted: host.open()
    }

    Component {
        id: dialogContent
        MakeLighterDialog {
            onAnswered: yes => host.answer = yes
        }
    }

    function open() {
        host.answer = false
        const dialog = Popups.showAppDialog(host.view, dialogContent) as AppDialog
        if (!dialog) {
            prompt.answer(false)
            return
        }
        // A click beside the card or Escape closes it too: that is a no.
        dialog.closed.connect(() => {
            if (prompt.answer(host.answer))
                Popups.showToast(host.view, prompt.switchedMessage)
        })
    }
}
