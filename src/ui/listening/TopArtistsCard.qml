import QtQuick
import Tallowen.Kit
import Tallowen.Listening

// The five artists heard longest in the period, each with a bar of its share of the first one's
// minutes (never under 4 %).
StatsCard {
    id: root

    required property StatsPageModel stats
    readonly property var colours: ["#E8896F", "#D9707A", "#8E7CC3", "#6FA3C7", "#72A08B"]

    objectName: "topArtistsCard"
    title: "Top artists"

    Column {
        width: parent.width
        Accessible.role: Accessible.List
        Accessible.name: "Top artists"

        Repeater {
            model: root.stats.topArtists
            delegate: Column {
                id: entry
                required property var modelData
                required property int index
                width: parent.width
                Accessible.role: Accessible.ListItem
                Accessible.name: modelData.name + ", " + modelData.minutesText

                Row {
                    width: parent.width
                    Text {
                        id: number
                        text: (entry.index + 1) + "  "
                        textFormat: Text.PlainText
                        color: entry.index === 0 ? "#E2AB56" : "#7E7A70"
                        font.family: Themes.buildAppTheme().fontFamily
                        font.pixelSize: 13
                        font.weight: Font.Black
                    }
                    Text {
                        objectName: "topArtistName"
                        width: parent.width - number.width - minutes.width
                        text: entry.modelData.name
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: "#292822"
                        font.family: Themes.buildAppTheme().fontFamily
                        font.pixelSize: 14
                        font.weight: Font.Bold
                    }
                    Text {
                        id: minutes
                        text: entry.modelData.minutesText
                        textFormat: Text.PlainText
                        color: "#7E7A70"
                        font.family: Themes.buildAppTheme().fontFamily
                        font.pixelSize: 12
                        font.weight: Font.Bold
                    }
                }
                Item { width: 1; height: 6 }
                Rectangle {
                    width: parent.width
                    height: 8
                    radius: 4
                    color: "#F1EADF"
                    Rectangle {
                        objectName: "topArtistBar"
                        property real grown: 0
                        width: parent.width * grown
                        height: 8
                        radius: 4
                        color: root.colours[entry.index % root.colours.length]
                        Component.onCompleted: grown = entry.modelData.share
                        Behavior on grown {
                            enabled: !KitEnvironment.reduceMotion
                            NumberAnimation { duration: 700; easing.type: Easing.OutCubic }
                        }
                    }
                }
                Item { width: 1; height: 12 }
            }
        }
    }
}
