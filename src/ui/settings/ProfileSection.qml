import QtQuick
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Settings

// The body of the Settings page's PROFILE section: who the user is with the photo and its
// actions, four listening figures with the way to Your stats, and the personal details.
Column {
    id: root
    objectName: "profileSection"

    readonly property alias model: profile

    spacing: 16

    ProfileSectionModel {
        id: profile
        store: AppStore
        onGmailFieldReset: text => gmailField.reset(text)
    }

    // The fields start from the stored values and keep what is typed after that.
    Component.onCompleted: {
        nameField.reset(profile.userName)
        gmailField.reset(profile.userEmail)
    }

    Component {
        id: changeGmailDialog
        ChangeGmailDialog {}
    }

    // Opens the Gmail change for a committed field; the field shows the stored address again when
    // the change was not made.
    function changeGmail(text) {
        const address = profile.beginGmailChange(text)
        if (address === "")
            return
        const dialog = Popups.showKeptCardDialog(root, changeGmailDialog)
        if (!dialog) {
            profile.endGmailChange(false)
            return
        }
        dialog.loader.item.address = address
        dialog.closed.connect(() => profile.endGmailChange(profile.userEmail === address))
    }

    // Header card.
    GlassPanel {
        width: root.width
        cornerRadius: 22
        frosted: false
        fillOpacity: 0.6
        implicitHeight: Math.max(header.implicitHeight, photoActions.implicitHeight) + 48

        Row {
            id: header
            x: 24
            y: 24
            width: parent.width - 48 - photoActions.width - 16
            spacing: 20

            ProfileAvatar {
                busy: profile.photoBusy
                name: profile.photoActionText
                onTapped: profile.pickPicture()
            }
            Column {
                width: header.width - 124
                spacing: 4
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    width: parent.width
                    text: profile.displayName
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: "#292822"
                    font.pixelSize: 26
                    font.weight: Font.Black
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Text {
                    width: parent.width
                    text: profile.emailLine
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: "#7E7A70"
                    font.pointSize: 13.5 * 0.75
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                Item { width: 1; height: 6 }
                Flow {
                    width: parent.width
                    spacing: 8
                    StatusPill {
                        icon: profile.gmailVerified ? "verified" : "mail-unread"
                        label: profile.gmailVerified ? "Gmail verified" : "Gmail not verified"
                        colour: profile.gmailVerified ? "#72A08B" : "#B7862F"
                    }
                    StatusPill {
                        icon: profile.spotifyConnected ? "equalizer" : "link-off"
                        label: profile.spotifyText
                        colour: profile.spotifyConnected ? "#72A08B" : "#7E7A70"
                    }
                    StatusPill {
                        visible: profile.twoStepOn
                        icon: "shield-check"
                        label: "Two-step on"
                        colour: "#72A08B"
                    }
                    StatusPill {
                        visible: profile.memberSince !== ""
                        icon: "person"
                        label: profile.memberSince
                        colour: "#B7862F"
                    }
                }
            }
        }
        Column {
            id: photoActions
            anchors.right: parent.right
            anchors.rightMargin: 24
            y: 24
            spacing: 4
            TextButton {
                anchors.right: parent.right
                icon: "camera"
                label: profile.photoActionText
                pressable: !profile.photoBusy
                onActivated: profile.pickPicture()
            }
            TextButton {
                anchors.right: parent.right
                visible: profile.hasPicture
                label: "Remove photo"
                colour: "#7E7A70"
                onActivated: profile.removePicture()
            }
            Text {
                anchors.right: parent.right
                width: Math.min(200, implicitWidth)
                visible: profile.photoError !== ""
                text: profile.photoError
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignRight
                color: "#C0504D"
                font.pointSize: 12 * 0.75
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }

    // Figures.
    Row {
        id: figures
        width: root.width
        spacing: 12
        readonly property real tileWidth: (width - 3 * spacing) / 4
        StatTile { width: figures.tileWidth; icon: "verified"; value: profile.likedCount; label: "Liked songs"; colour: "#D9604F" }
        StatTile { width: figures.tileWidth; icon: "equalizer"; value: profile.playlistCount; label: "Playlists"; colour: "#1DB954" }
        StatTile { width: figures.tileWidth; icon: "history"; value: profile.songsPlayed; label: "Songs played"; colour: "#5E8FB8" }
        StatTile { width: figures.tileWidth; icon: "insights"; value: profile.listened; label: "Listened"; colour: "#E2AB56" }
    }
    Item {
        width: root.width
        height: 32
        TextButton {
            anchors.right: parent.right
            icon: "insights"
            label: "See your stats"
            onActivated: profile.showStats()
        }
    }

    // Personal details.
    SettingsCard {
        width: root.width
        spacing: 18

        Item {
            width: parent.width
            height: 28
            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10
                SettingsGlyph {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "badge"
                    size: 20
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Personal details"
                    textFormat: Text.PlainText
                    color: "#292822"
                    font.pointSize: 16 * 0.75
                    font.weight: Font.ExtraBold
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
            }
            Row {
                objectName: "savedMark"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                opacity: profile.saved ? 1 : 0
                visible: opacity > 0
                Behavior on opacity { NumberAnimation { duration: 200 } }
                Accessible.role: Accessible.StaticText
                Accessible.name: "Saved"
                SettingsGlyph {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "check"
                    size: 16
                    colour: "#72A08B"
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Saved"
                    color: "#72A08B"
                    font.pointSize: 13 * 0.75
                    font.weight: Font.Bold
                    Accessible.ignored: true
                }
            }
        }
        TitledField {
            width: parent.width
            title: "Username"
            subtitle: "Tallowen greets you by this name."
            SettingsTextField {
                id: nameField
                width: parent.width
                label: "Username"
                hint: "Your username"
                icon: "person"
                maximumLength: 20
                problem: profile.userNameError
                onCommitted: text => profile.commitUserName(text)
            }
        }
        TitledField {
            width: parent.width
            title: "Gmail address"
            subtitle: "For sign-in codes, password resets and alerts. Changing it asks for your password."
            SettingsTextField {
                id: gmailField
                width: parent.width
                label: "Gmail address"
                hint: "yourname@gmail.com"
                icon: "mail"
                maximumLength: 60
                problem: profile.gmailError
                onCommitted: text => root.changeGmail(text)
            }
        }
    }
}
