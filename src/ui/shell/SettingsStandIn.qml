import QtQuick
import QtQuick.Controls
import Tallowen.Kit
import Tallowen.Settings

// The Settings page until the whole page exists: its header and the PROFILE, SECURITY and ACCOUNT
// sections in a scrolling column.
Item {
    id: page
    objectName: "settingsStandIn"

    property string title: "Settings"

    component SectionLabel: Text {
        // P R O F I L E
        property string label
        text: label.split("").join(" ")
        textFormat: Text.PlainText
        color: "#7E7A70"
        font.pointSize: 12 * 0.75
        font.weight: Font.Bold
        Accessible.role: Accessible.Heading
        Accessible.name: label
    }

    PageHeader {
        id: header
        anchors.left: parent.left
        anchors.right: parent.right
        title: page.title
    }

    Flickable {
        id: flick
        objectName: "settingsScroll"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: header.bottom
        anchors.topMargin: 12
        anchors.bottom: parent.bottom
        contentHeight: column.implicitHeight + 112
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { Accessible.name: "Scroll Settings" }

        Column {
            id: column
            width: flick.width - 36
            spacing: 14

            SectionLabel { label: "PROFILE" }
            ProfileSection { width: column.width }
            Item { width: 1; height: 10 }
            SectionLabel { label: "SECURITY" }
            SecuritySection { width: column.width }
            Item { width: 1; height: 10 }
            SectionLabel { label: "ACCOUNT" }
            AccountSyncCard { width: column.width }
        }
    }
}
