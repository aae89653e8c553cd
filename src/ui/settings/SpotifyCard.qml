import QtQuick
import Qt5Compat.GraphicalEffects
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Settings

// The Spotify link on the Settings page: linked (who it is, and "Disconnect"), waiting for the
// sign-in in the browser, or not linked (the way to link, and what went wrong last). A change of
// state cross-fades the views.
SettingsCard {
    id: root
    objectName: "spotifyCard"

    readonly property alias model: card
    readonly property color green: "#1DB954"
    readonly property color red: "#C0504D"
    readonly property int fade: KitEnvironment.reduceMotion ? 0 : 220

    SpotifyCardModel {
        id: card
        account: AppStore.spotifyAccount
    }

    component Title: Text {
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: "#292822"
        font.pointSize: 15 * 0.75
        font.weight: Font.ExtraBold
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    component Line: Text {
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: "#7E7A70"
        font.pointSize: 13 * 0.75
        lineHeight: 1.2
        visible: text !== ""
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        Accessible.ignored: !visible
    }
    component View: Item {
        property int shows
        width: root.width - 44
        height: visible ? implicitHeight : 0
        opacity: card.view === shows ? 1 : 0
        visible: opacity > 0
        enabled: card.view === shows
        Behavior on opacity {
            NumberAnimation {
                duration: root.fade
                easing.type: Easing.Bezier
                easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1, 1]
            }
        }
    }

    Item {
        width: parent.width
        height: Math.max(connectedView.height, waitingView.height, connectView.height)

        View {
            id: connectedView
            objectName: "spotifyConnectedView"
            shows: SpotifyCardModel.Connected
            implicitHeight: Math.max(avatar.height, connectedTexts.implicitHeight, disconnect.height)

            Item {
                id: avatar
                width: 46
                height: 46
                anchors.verticalCenter: parent.verticalCenter

                Rectangle {
                    anchors.fill: parent
                    radius: width / 2
                    color: "#E9E1D5"
                }
                SettingsGlyph {
                    anchors.centerIn: parent
                    visible: card.avatarAddress === ""
                    name: "person"
                    size: 24
                    colour: "#7E7A70"
                }
                Image {
                    id: picture
                    objectName: "spotifyAvatar"
                    anchors.fill: parent
                    source: CoverImages.coverSource(card.avatarAddress, avatar.width, Screen.devicePixelRatio)
                    fillMode: Image.PreserveAspectCrop
                    asynchronous: true
                    // A picture that does not load leaves the plain disc.
                    visible: status === Image.Ready
                    layer.enabled: visible
                    layer.effect: OpacityMask {
                        maskSource: Rectangle {
                            width: picture.width
                            height: picture.height
                            radius: width / 2
                        }
                    }
                }
                Rectangle {
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.rightMargin: -3
                    anchors.bottomMargin: -3
                    width: 20
                    height: 20
                    radius: 10
                    color: root.green
                    border.width: 2
                    border.color: "white"
                    SettingsGlyph {
                        anchors.centerIn: parent
                        name: "check"
                        size: 11
                        strokeWidth: 3.2
                        colour: "white"
                    }
                }
            }
            Column {
                id: connectedTexts
                anchors.left: avatar.right
                anchors.leftMargin: 16
                anchors.right: disconnect.left
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                Title { width: parent.width; text: card.view === SpotifyCardModel.Connected ? card.title : "" }
                Line {
                    width: parent.width
                    text: card.view === SpotifyCardModel.Connected ? card.subtitle : ""
                    color: card.subtitleIsError ? root.red : "#7E7A70"
                }
            }
            TextButton {
                id: disconnect
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                label: "Disconnect"
                colour: "#292822"
                onActivated: card.disconnectAccount()
            }
        }

        View {
            id: waitingView
            objectName: "spotifyWaitingView"
            shows: SpotifyCardModel.Waiting
            implicitHeight: Math.max(46, waitingTexts.implicitHeight, waitingButtons.height)

            Rectangle {
                id: waitIcon
                width: 46
                height: 46
                radius: 23
                anchors.verticalCenter: parent.verticalCenter
                color: Qt.rgba(root.green.r, root.green.g, root.green.b, 0.12)
                BusySpinner {
                    anchors.centerIn: parent
                    size: 24
                    strokeWidth: 2.6
                    colour: root.green
                }
            }
            Column {
                id: waitingTexts
                anchors.left: waitIcon.right
                anchors.leftMargin: 16
                anchors.right: waitingButtons.left
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                Title { width: parent.width; text: card.view === SpotifyCardModel.Waiting ? card.title : "" }
                Line { width: parent.width; text: card.view === SpotifyCardModel.Waiting ? card.subtitle : "" }
            }
            Row {
                id: waitingButtons
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                TextButton {
                    label: "Open the page again"
                    pressable: card.canOpenPageAgain
                    onActivated: card.openPageAgain()
                }
                TextButton {
                    label: "Cancel"
                    colour: "#292822"
                    onActivated: card.cancelSignIn()
                }
            }
        }

        View {
            id: connectView
            objectName: "spotifyConnectView"
            shows: SpotifyCardModel.Connect
            implicitHeight: Math.max(46, connectTexts.implicitHeight, connectButton.height)

            Rectangle {
                id: waveIcon
                width: 46
                height: 46
                radius: 23
                anchors.verticalCenter: parent.verticalCenter
                color: root.green
                SettingsGlyph {
                    anchors.centerIn: parent
                    name: "wave"
                    size: 24
                    strokeWidth: 2.4
                    colour: "white"
                }
            }
            Column {
                id: connectTexts
                anchors.left: waveIcon.right
                anchors.leftMargin: 16
                anchors.right: connectButton.left
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                Title { width: parent.width; text: card.view === SpotifyCardModel.Connect ? card.title : "" }
                Line { width: parent.width; text: card.view === SpotifyCardModel.Connect ? card.subtitle : "" }
                Line {
                    objectName: "spotifyError"
                    width: parent.width
                    text: card.view === SpotifyCardModel.Connect ? card.errorText : ""
                    color: root.red
                }
            }
            DialogButton {
                id: connectButton
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                implicitHeight: 44
                label: card.connectLabel
                icon: "sign-in"
                accent: root.green
                onActivated: card.connectAccount()
            }
        }
    }
}
