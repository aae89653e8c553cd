import QtQuick
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Settings

// The Tallowen account in the Settings page's ACCOUNT section: the sign-in by e-mail link, the
// wait for the link, and once signed in who it is and how the library sync stands.
SettingsCard {
    id: root
    objectName: "accountSyncCard"

    readonly property alias model: card
    readonly property int fade: KitEnvironment.reduceMotion ? 0 : 220

    AccountSyncCardModel {
        id: card
        session: AppStore.accountSession
        sync: AppStore.librarySync
    }

    component CardIcon: Rectangle {
        property string glyph
        property bool ring: false
        width: 46
        height: 46
        radius: 23
        gradient: Gradient {
            GradientStop { position: 0; color: "#F0C27A" }
            GradientStop { position: 1; color: "#D9894A" }
        }
        SettingsGlyph {
            anchors.centerIn: parent
            visible: !parent.ring
            name: parent.glyph
            size: 22
            colour: "white"
        }
        BusySpinner {
            anchors.centerIn: parent
            visible: parent.ring
            size: 24
            strokeWidth: 2.4
        }
    }
    component Heading: Text {
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: "#292822"
        font.pointSize: 15 * 0.75
        font.weight: Font.ExtraBold
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    component Body: Text {
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: "#7E7A70"
        font.pointSize: 13 * 0.75
        lineHeight: 1.25
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    component View: Item {
        property int status
        width: root.width - 44
        height: visible ? implicitHeight : 0
        opacity: card.view === status ? 1 : 0
        visible: opacity > 0
        enabled: card.view === status
        Behavior on opacity { NumberAnimation { duration: root.fade; easing.type: Easing.OutCubic } }
    }

    Item {
        width: parent.width
        height: Math.max(signedOutView.height, waitingView.height, signedInView.height)

        View {
            id: signedOutView
            status: AccountSession.SignedOut
            implicitHeight: signedOutColumn.implicitHeight
            CardIcon { id: outIcon; glyph: "cloud" }
            Column {
                id: signedOutColumn
                anchors.left: outIcon.right
                anchors.leftMargin: 16
                anchors.right: parent.right
                spacing: 6
                Heading { width: parent.width; text: "Tallowen account" }
                Body {
                    width: parent.width
                    text: "Sign in to keep your likes, pins, folders and followed artists on every PC. We email you a link: no password needed."
                }
                Item { width: 1; height: 4 }
                Row {
                    width: parent.width
                    spacing: 10
                    SettingsTextField {
                        id: emailField
                        width: parent.width - sendButton.width - 10
                        label: "Your Gmail address"
                        hint: "Your Gmail address"
                        icon: "mail"
                        maximumLength: 254
                        // Only Enter sends; leaving the field does not.
                        commitsOnLeave: false
                        onCommitted: text => card.signIn(text)
                        Component.onCompleted: reset(AppStore.userEmail)
                    }
                    TextButton {
                        id: sendButton
                        y: 8
                        icon: "mail"
                        label: "Email me a link"
                        weight: Font.ExtraBold
                        onActivated: card.signIn(emailField.text)
                    }
                }
                Text {
                    width: parent.width
                    visible: card.message !== ""
                    text: card.message
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: "#C0504D"
                    font.pointSize: 12.5 * 0.75
                    font.weight: Font.Bold
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    Accessible.ignored: !visible
                }
            }
        }

        View {
            id: waitingView
            status: AccountSession.Waiting
            implicitHeight: waitingColumn.implicitHeight
            CardIcon { id: waitIcon; ring: true }
            Column {
                id: waitingColumn
                anchors.left: waitIcon.right
                anchors.leftMargin: 16
                anchors.right: parent.right
                spacing: 6
                Heading { width: parent.width; text: "Check your Gmail" }
                Body { width: parent.width; text: card.waitingText }
                TextButton {
                    label: "Cancel"
                    colour: "#7E7A70"
                    onActivated: card.cancel()
                }
            }
        }

        View {
            id: signedInView
            status: AccountSession.SignedIn
            implicitHeight: signedInColumn.implicitHeight
            CardIcon { id: inIcon; glyph: card.syncing ? "sync" : "cloud-check" }
            Column {
                id: signedInColumn
                anchors.left: inIcon.right
                anchors.leftMargin: 16
                anchors.right: parent.right
                spacing: 6
                Heading { width: parent.width; text: card.signedInTitle }
                Body {
                    width: parent.width
                    text: card.statusText
                    color: card.statusIsError ? "#C0504D" : "#7E7A70"
                }
                Row {
                    spacing: 8
                    TextButton {
                        label: "Sync now"
                        weight: Font.ExtraBold
                        pressable: !card.syncing
                        onActivated: card.syncNow()
                    }
                    TextButton {
                        label: "Sign out"
                        colour: "#7E7A70"
                        onActivated: card.signOut()
                    }
                }
            }
        }
    }
}
