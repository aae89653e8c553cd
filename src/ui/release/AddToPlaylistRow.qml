import QtQuick
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Release

// One playlist of the add-to-playlist dialog: its cover and name, a status line (its song count,
// whether the song is in it already, "Added", or what went wrong), and the plus that turns into a
// spinner while adding and a check once added. The whole row is the tap target.
HoverScale {
    id: root

    property collection playlist
    // "idle", "adding", "added" or "failed".
    property string rowState: "idle"
    property string status
    property string statusKind: "plain"

    signal activated()

    height: 60
    hoverScale: 1
    tappable: true
    focusRingRadius: 14
    onTapped: root.activated()
    Accessible.name: root.playlist.name
    Accessible.description: root.status

    Rectangle {
        anchors.fill: parent
        radius: 14
        color: root.rowState === "added" ? Qt.rgba(0xE2 / 255, 0xAB / 255, 0x56 / 255, 0.12)
                                         : Qt.rgba(1, 1, 1, root.hovered ? 1 : 0)
        Behavior on color { ColorAnimation { duration: 140 } }
    }

    CoverArt {
        id: cover
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        item: root.playlist
        size: 44
        cornerRadius: 10
    }

    Column {
        anchors.left: cover.right
        anchors.leftMargin: 12
        anchors.right: trailing.left
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        Text {
            width: parent.width
            text: root.playlist.name
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 14
            font.weight: Font.Bold
            color: "#292822"
        }
        Text {
            id: statusLine
            objectName: "rowStatus"
            width: parent.width
            text: root.status
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 12
            font.weight: root.statusKind === "added" ? Font.Bold : Font.Normal
            color: root.statusKind === "error" ? "#C0504D" : root.statusKind === "added" ? "#A97420" : "#7E7A70"
            // A new line fades in.
            onTextChanged: if (!KitEnvironment.reduceMotion) fade.restart()
            NumberAnimation { id: fade; target: statusLine; property: "opacity"; from: 0; to: 1; duration: 180 }
        }
    }

    Item {
        id: trailing
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        width: 26
        height: 26

        BusySpinner {
            anchors.centerIn: parent
            visible: root.rowState === "adding"
            size: 20
            colour: "#E2AB56"
        }
        Rectangle {
            anchors.centerIn: parent
            width: 24
            height: 24
            radius: 12
            color: "#E2AB56"
            visible: root.rowState === "added"
            scale: visible ? 1 : 0.4
            Behavior on scale { NumberAnimation { duration: KitEnvironment.reduceMotion ? 1 : 380; easing.type: Easing.OutBack } }
            KitIcon {
                anchors.centerIn: parent
                name: "check"
                size: 17
                color: "white"
            }
        }
        KitIcon {
            anchors.centerIn: parent
            visible: root.rowState !== "adding" && root.rowState !== "added"
            name: "add-circle"
            size: 24
            color: root.hovered ? "#E2AB56" : "#D9CBB3"
        }
    }
}
