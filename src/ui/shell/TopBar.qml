import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Shell
import Tallowen.Browse

// The row above the page area: the avatar that leads to Settings, the greeting (a handle that
// moves the window), the private-session pill, the Explore/Trending switch, the search box, and
// room for the window buttons while the window is fullscreen.
Item {
    id: bar
    objectName: "topBar"
    readonly property Item searchField: search.field

    // As tall as its tallest item (the Explore/Trending pill), so the page starts right under it.
    implicitHeight: row.implicitHeight

    RowLayout {
        id: row
        anchors.fill: parent
        spacing: 0

        HoverTooltip {
            id: profileTip
            objectName: "profileButton"
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: 38
            implicitHeight: 38
            message: qsTr("Your profile")
            waitDuration: 400

            HoverScale {
                width: 38
                height: 38
                hoverScale: 1.08
                tappable: true
                onTapped: AppStore.showPage(AppNav.Settings, undefined)
                Accessible.name: profileTip.message

                UserAvatar {
                    size: 38
                    showRing: false
                }
            }
        }

        Item { implicitWidth: 12 }

        WindowDragArea {
            objectName: "greetingDragArea"
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: greetingColumn.implicitWidth
            implicitHeight: greetingColumn.implicitHeight

            Column {
                id: greetingColumn
                spacing: 2
                Text {
                    objectName: "greeting"
                    text: ShellRules.greetingWithName(AppStore.userName)
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                    textFormat: Text.PlainText
                    color: "#292822"
                    font.pixelSize: 17
                    font.weight: Font.Bold
                }
                Text {
                    text: qsTr("What's the mood today?")
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    textFormat: Text.PlainText
                    color: "#7E7A70"
                    font.pixelSize: 12
                }
            }
        }

        Item { implicitWidth: AppStore.privateSession ? 12 : 0 }

        HoverTooltip {
            id: privateTip
            objectName: "privateSessionPill"
            visible: AppStore.privateSession
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: privatePill.implicitWidth
            implicitHeight: 36
            message: qsTr("Private session: what you play isn\u2019t remembered. Click to turn it off.")

            HoverScale {
                id: privatePill
                implicitWidth: privateRow.implicitWidth + 28
                width: implicitWidth
                height: 36
                hoverScale: 1.04
                tappable: true
                onTapped: AppStore.privateSession = false
                focusRingRadius: 18
                Accessible.name: qsTr("Private session")
                Accessible.description: privateTip.message

                Rectangle {
                    anchors.fill: parent
                    radius: height / 2
                    color: privatePill.hovered ? "#4B3F9E" : Qt.rgba(0x4B / 255, 0x3F / 255, 0x9E / 255, 0.14)
                    Behavior on color { ColorAnimation { duration: 180 } }

                    Row {
                        id: privateRow
                        anchors.centerIn: parent
                        spacing: 6
                        ShellGlyphPainter {
                            objectName: "privateSessionIcon"
                            anchors.verticalCenter: parent.verticalCenter
                            width: 16
                            height: 16
                            glyph: "eye-off"
                            colour: privatePill.hovered ? "#FFFEFA" : "#4B3F9E"
                        }
                        Text {
                            text: privatePill.hovered ? qsTr("Turn off") : qsTr("Private session")
                            textFormat: Text.PlainText
                            font.pixelSize: 13
                            font.weight: Font.DemiBold
                            color: privatePill.hovered ? "#FFFEFA" : "#4B3F9E"
                        }
                    }
                }
            }
        }

        Item { implicitWidth: 24 }

        ExploreTrendingPill {
            Layout.alignment: Qt.AlignVCenter
        }

        Item { implicitWidth: 18 }

        // Its field takes the search focus (Ctrl+K).
        SearchBox {
            id: search
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
        }

        Item {
            objectName: "fullscreenSpacer"
            implicitWidth: WindowBridge.fullscreen ? 104 : 0
        }
    }
}
