import QtQuick
import Tallowen.Kit
import Tallowen.Release

// Shown in place of the songs of someone else's playlist that Spotify will not show: whom to ask,
// and a way to open it in Spotify.
Rectangle {
    id: root

    property string notice
    signal openInSpotify()

    objectName: "privatePlaylistNotice"
    implicitHeight: row.implicitHeight + 44
    radius: 22
    color: Qt.rgba(1, 1, 1, 0.75)

    Row {
        id: row
        x: 22
        y: 22
        width: root.width - 44
        spacing: 18

        Rectangle {
            width: 46
            height: 46
            radius: 23
            color: "#E2AB56"
            KitIcon {
                anchors.centerIn: parent
                name: "lock"
                size: 22
                color: "white"
            }
        }
        Column {
            width: row.width - 46 - 18
            spacing: 0
            Text {
                text: "This playlist is private"
                textFormat: Text.PlainText
                font.pixelSize: 16
                font.weight: Font.ExtraBold
                color: "#292822"
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Item { width: 1; height: 6 }
            Text {
                width: parent.width
                text: root.notice
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                lineHeight: 1.45
                font.pixelSize: 13
                color: "#7E7A70"
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Item { width: 1; height: 16 }
            AccentButton {
                text: "Open in Spotify"
                icon: "open-in-new"
                onActivated: root.openInSpotify()
            }
        }
    }
}
