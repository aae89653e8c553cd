import QtQuick
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Settings

// The body of the Settings page's SECURITY section: the state of the app lock row by row, with
// its actions and dialogs, and "Lock Tallowen now" while a password is set.
Column {
    id: root
    objectName: "securitySection"

    readonly property alias model: section

    spacing: 14

    SecuritySectionModel {
        id: section
        security: AppStore.securityState
        userEmail: AppStore.userEmail
    }

    component Divider: Rectangle {
        width: parent ? parent.width : 0
        height: 1
        color: "#EDE5D9"
    }
    component RowAction: TextButton {
        colour: "#B07E2E"
        weight: Font.ExtraBold
    }

    Component {
        id: passwordDialog
        PasswordDialog {}
    }
    Component {
        id: verifyDialog
        VerifyGmailDialog { address: AppStore.userEmail }
    }
    Component {
        id: twoStepOffDialog
        TwoStepOffDialog {}
    }
    Component {
        id: activityDialog
        ActivityDialog { model: section }
    }
    Component {
        id: signOutDialog
        SignOutEverywhereDialog {}
    }

    GlassPanel {
        width: root.width
        cornerRadius: 22
        frosted: false
        fillOpacity: 0.6
        implicitHeight: rows.implicitHeight + 44

        Column {
            id: rows
            x: 22
            y: 22
            width: parent.width - 44
            spacing: 14

            SecurityRow {
                width: rows.width
                icon: "password"
                title: "Password"
                subtitle: section.passwordSubtitle
                RowAction {
                    label: section.passwordAction
                    onActivated: Popups.showKeptCardDialog(root, passwordDialog)
                }
            }
            Divider {}
            SecurityRow {
                width: rows.width
                icon: section.gmailVerified ? "verified" : "mail-unread"
                colour: section.gmailVerified ? "#72A08B" : "#B7862F"
                title: section.gmailTitle
                subtitle: section.gmailSubtitle
                RowAction {
                    visible: section.canVerifyGmail
                    label: "Verify now"
                    onActivated: Popups.showKeptCardDialog(root, verifyDialog)
                }
            }
            Divider {}
            SecurityRow {
                width: rows.width
                icon: "shield-check"
                colour: section.twoStepOn ? "#72A08B" : "#292822"
                title: "Two-step sign-in"
                subtitle: section.twoStepSubtitle
                SecuritySwitch {
                    objectName: "twoStepSwitch"
                    name: "Two-step sign-in"
                    checked: section.twoStepOn
                    pressable: section.twoStepEnabled
                    onToggled: wanted => {
                        if (wanted)
                            section.turnOnTwoStep()
                        else
                            Popups.showKeptCardDialog(root, twoStepOffDialog)
                    }
                }
            }
            Divider {}
            SecurityRow {
                width: rows.width
                icon: "computer"
                title: section.pcTitle
                subtitle: section.pcSubtitle
                RowAction {
                    visible: section.pcRemembered
                    label: "Forget this PC"
                    onActivated: section.forgetPc()
                }
            }
            Divider {}
            SecurityRow {
                width: rows.width
                icon: "history"
                title: "Recent activity"
                subtitle: section.activitySubtitle
                RowAction {
                    visible: section.hasActivity
                    label: "See all"
                    onActivated: Popups.showKeptCardDialog(root, activityDialog)
                }
            }
            Divider {}
            SecurityRow {
                width: rows.width
                icon: "log-out"
                colour: "#C0504D"
                title: "Sign out everywhere"
                subtitle: "Signs Tallowen out of Spotify, forgets this PC, and opens Spotify’s page to sign out every device."
                RowAction {
                    label: "Sign out"
                    colour: "#C0504D"
                    onActivated: Popups.showKeptCardDialog(root, signOutDialog)
                }
            }
        }
    }

    HoverScale {
        objectName: "lockNowButton"
        visible: section.hasPassword
        width: lockRow.implicitWidth + 36
        height: 44
        hoverScale: 1.03
        tappable: visible
        Accessible.name: "Lock Tallowen now"
        onTapped: section.lockNow()

        Rectangle {
            anchors.fill: parent
            radius: 22
            color: Qt.rgba(1, 1, 1, 0.7)
            border.width: 1
            border.color: "#EADFD0"
        }
        Row {
            id: lockRow
            anchors.centerIn: parent
            spacing: 8
            SettingsGlyph {
                anchors.verticalCenter: parent.verticalCenter
                name: "lock"
                size: 18
                colour: "#292822"
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "Lock Tallowen now"
                textFormat: Text.PlainText
                color: "#292822"
                font.pointSize: 13.5 * 0.75
                font.weight: Font.Bold
                Accessible.ignored: true
            }
        }
    }
}
