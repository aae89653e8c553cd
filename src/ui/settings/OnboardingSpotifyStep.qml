import QtQuick
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Settings

// Step 1: link Spotify in the browser, or go on without it. Follows the store's Spotify account.
Column {
    id: root

    property var flow
    readonly property var account: AppStore.spotifyAccount
    readonly property bool connected: account !== null && account.status === SpotifyAccount.Connected
    readonly property bool waiting: account !== null && account.status === SpotifyAccount.Waiting
    readonly property bool failed: account !== null && account.status === SpotifyAccount.Error
    readonly property string displayName: account !== null && account.hasProfile && account.profile.displayName !== ""
                                          ? account.profile.displayName : "you"
    readonly property color green: "#1DB954"

    spacing: 0

    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 72
        height: 72
        radius: 36
        color: root.connected ? root.green : Qt.rgba(0x1D / 255, 0xB9 / 255, 0x54 / 255, 0.14)
        Behavior on color { ColorAnimation { duration: KitEnvironment.reduceMotion ? 0 : 300 } }

        SettingsGlyph {
            anchors.centerIn: parent
            name: "check"
            colour: "white"
            size: 34
            strokeWidth: 3
            scale: root.connected ? 1 : 0
            visible: scale > 0
            Behavior on scale { NumberAnimation { duration: KitEnvironment.reduceMotion ? 0 : 300; easing.type: Easing.OutBack } }
        }
        SettingsGlyph {
            anchors.centerIn: parent
            name: "wave"
            colour: root.green
            size: 34
            strokeWidth: 2.4
            scale: root.connected ? 0 : 1
            visible: scale > 0
            Behavior on scale { NumberAnimation { duration: KitEnvironment.reduceMotion ? 0 : 300; easing.type: Easing.OutBack } }
        }
    }
    Item { width: 1; height: 20 }
    OnboardingTitle {
        objectName: "spotifyTitle"
        width: root.width
        horizontalAlignment: Text.AlignHCenter
        text: root.connected ? "You're connected" : "Connect your Spotify"
    }
    Item { width: 1; height: 10 }
    OnboardingText {
        width: root.width
        horizontalAlignment: Text.AlignHCenter
        text: root.connected
              ? "Signed in as " + root.displayName + ". Your liked songs and playlists are on their way."
              : "Play your Spotify songs, liked songs and playlists right here. Playing Spotify songs needs Spotify Premium."
    }
    Item { width: 1; height: root.connected ? 0 : 22 }

    Item {
        width: root.width
        height: connectButton.height
        visible: !root.connected && !root.waiting
        OnboardingButton {
            id: connectButton
            objectName: "connectSpotifyButton"
            anchors.horizontalCenter: parent.horizontalCenter
            label: root.failed ? "Try again" : "Connect Spotify"
            icon: "link"
            colour: root.green
            onActivated: root.flow.connectSpotify()
        }
    }

    Column {
        width: root.width
        visible: root.waiting
        spacing: 10
        BusySpinner {
            anchors.horizontalCenter: parent.horizontalCenter
            colour: root.green
            size: 22
        }
        OnboardingText {
            width: root.width
            horizontalAlignment: Text.AlignHCenter
            text: "Finish signing in in your browser, then come back here."
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 18
            TextButton {
                objectName: "openSignInAgainButton"
                label: "Open the page again"
                pressable: root.account !== null && root.account.authorizeAddress !== ""
                onActivated: root.flow.openSignInPageAgain()
            }
            TextButton {
                objectName: "cancelSignInButton"
                label: "Cancel"
                colour: "#7E7A70"
                onActivated: root.flow.cancelSpotifySignIn()
            }
        }
    }

    Item { width: 1; height: message.visible ? 14 : 0 }
    Text {
        id: message
        objectName: "spotifyMessage"
        width: root.width
        visible: text !== ""
        horizontalAlignment: Text.AlignHCenter
        text: root.account !== null && !root.connected ? root.account.message : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: "#C0504D"
        font.pixelSize: 13
        font.weight: Font.Bold
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
