import QtQuick
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Browse

// "Made for you" over the For-you feed: what the mix is drawn from, "New mix", and for a new
// listener the hint that the feed becomes theirs as they play and like songs.
Column {
    id: root

    property RecommendationEngine engine: AppStore.recommendations
    signal newMix()

    objectName: "madeForYouHeader"
    spacing: 14

    MadeForYouHeaderState {
        id: header
        engine: root.engine
    }

    Item {
        width: root.width
        height: Math.max(titles.height, mixButton.visible ? mixButton.height : 0)

        Column {
            id: titles
            width: parent.width - (mixButton.visible ? mixButton.width + 16 : 0)
            spacing: 3

            TileText {
                objectName: "madeForYouTitle"
                width: parent.width
                text: "Made for you"
                font.pixelSize: 20
                font.weight: Font.Bold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            TileText {
                objectName: "madeForYouLine"
                width: parent.width
                visible: text !== ""
                text: header.line
                font.pixelSize: 13
                color: "#7E7A70"
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
        NewMixButton {
            id: mixButton
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: header.showNewMix
            busy: header.busy
            onTapped: root.newMix()
        }
    }

    Rectangle {
        objectName: "madeForYouHint"
        visible: header.showHint
        width: root.width
        height: hintRow.implicitHeight + 28
        radius: 14
        color: Qt.rgba(1, 1, 1, 0.6)

        Row {
            id: hintRow
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 32
            spacing: 10

            KitIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "sparkle"
                size: 18
                color: "#E2AB56"
            }
            TileText {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 28
                maximumLineCount: 3
                text: "Play and like a few songs you love — this becomes a mix made just for you. Here’s what’s popular meanwhile."
                font.pixelSize: 13
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }
}
