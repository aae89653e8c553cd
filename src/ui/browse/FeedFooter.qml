import QtQuick
import Tallowen.Kit
import Tallowen.Browse

// The end of a feed: "Finding more songs…" while more can come, the end of what could be found
// with a way to a new mix, or a failed page with "Try again".
Column {
    id: root

    // "more", "end" or "failure"
    property string kind: "more"
    signal newMix()
    signal retry()

    objectName: "feedFooter"
    spacing: 12
    topPadding: 44

    Row {
        visible: root.kind === "more"
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 10
        BusySpinner {
            anchors.verticalCenter: parent.verticalCenter
            size: 18
            strokeWidth: 2.2
            colour: "#E2AB56"
        }
        TileText {
            anchors.verticalCenter: parent.verticalCenter
            text: "Finding more songs…"
            font.pixelSize: 13
            color: "#7E7A70"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    TileText {
        visible: root.kind === "end"
        anchors.horizontalCenter: parent.horizontalCenter
        text: "You’ve heard about everything we could find here"
        font.pixelSize: 15
        font.weight: Font.Bold
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    NewMixButton {
        visible: root.kind === "end"
        anchors.horizontalCenter: parent.horizontalCenter
        onTapped: root.newMix()
    }

    TileText {
        visible: root.kind === "failure"
        anchors.horizontalCenter: parent.horizontalCenter
        text: "Couldn’t load more songs. Check your connection and try again."
        font.pixelSize: 13
        color: "#7E7A70"
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    FilledButton {
        visible: root.kind === "failure"
        anchors.horizontalCenter: parent.horizontalCenter
        text: "Try again"
        onTapped: root.retry()
    }
}
