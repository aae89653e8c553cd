import QtQuick
import Tallowen.Core
import Tallowen.Settings

// The UPDATES card of the Settings page: what the updater is doing, "What's new" and "Check now",
// or "Restart to update" once an update is ready and can be installed here.
SettingsCard {
    id: root
    objectName: "updatesSection"

    readonly property alias model: updates
    readonly property color accent: "#E2AB56"

    UpdatesSectionModel {
        id: updates
        service: AppStore.updates
    }

    Item {
        width: parent.width
        implicitHeight: Math.max(26, texts.implicitHeight, buttons.height)

        SettingsGlyph {
            id: icon
            anchors.verticalCenter: parent.verticalCenter
            name: updates.offersRestart ? "system-update" : "verified-badge"
            size: 26
            colour: updates.offersRestart ? root.accent : "#72A08B"
        }
        Column {
            id: texts
            anchors.left: icon.right
            anchors.leftMargin: 14
            anchors.right: buttons.left
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            spacing: 3

            Text {
                objectName: "updatesTitle"
                width: parent.width
                text: updates.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: "#292822"
                font.pixelSize: 14
                font.weight: Font.Bold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Text {
                objectName: "updatesSubtitle"
                width: parent.width
                // The release notes come from the update storage: plain text, and never a page long.
                text: updates.subtitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 6
                elide: Text.ElideRight
                color: updates.subtitleIsError ? "#C0504D" : "#7E7A70"
                font.pixelSize: 13
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
        Row {
            id: buttons
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6

            DialogButton {
                objectName: "restartToUpdate"
                visible: updates.offersRestart
                implicitHeight: 42
                label: "Restart to update"
                accent: root.accent
                onActivated: updates.restart()
            }
            TextButton {
                objectName: "whatsNewButton"
                visible: !updates.offersRestart
                label: "What's new"
                weight: Font.ExtraBold
                onActivated: WhatsNew.showWindow(root)
            }
            TextButton {
                objectName: "checkNowButton"
                visible: !updates.offersRestart
                label: "Check now"
                weight: Font.ExtraBold
                pressable: updates.canCheck
                onActivated: updates.checkNow()
            }
        }
    }
}
