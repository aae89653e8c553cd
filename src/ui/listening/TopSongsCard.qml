import QtQuick
import Tallowen.Kit
import Tallowen.Listening

// The five songs played most in the period; a row plays the five from its song.
StatsCard {
    id: root

    required property StatsPageModel stats

    objectName: "topSongsCard"
    title: "Top songs"

    Column {
        width: parent.width
        Accessible.role: Accessible.List
        Accessible.name: "Top songs"

        Repeater {
            model: root.stats.topSongs
            delegate: Item {
                id: entry
                required property var modelData
                required property int index
                width: parent.width
                height: row.height + 6

                HoverScale {
                    id: row
                    objectName: "topSong"
                    width: parent.width
                    height: 54
                    hoverScale: 1.01
                    tappable: true
                    focusRingRadius: 12
                    onTapped: root.stats.playTopSong(entry.index)
                    Accessible.role: Accessible.ListItem
                    Accessible.name: entry.modelData.track.title
                    Accessible.description: entry.modelData.track.artist

                    Rectangle {
                        anchors.fill: parent
                        radius: 12
                        color: row.hovered ? "white" : "transparent"
                        Behavior on color {
                            enabled: !KitEnvironment.reduceMotion
                            ColorAnimation { duration: 140 }
                        }
                        Row {
                            x: 6
                            width: parent.width - 12
                            height: parent.height
                            Text {
                                width: 26
                                anchors.verticalCenter: parent.verticalCenter
                                text: String(entry.index + 1)
                                textFormat: Text.PlainText
                                color: entry.index === 0 ? "#E2AB56" : "#7E7A70"
                                font.family: Themes.buildAppTheme().fontFamily
                                font.pixelSize: 16
                                font.weight: Font.Black
                            }
                            CoverArt {
                                anchors.verticalCenter: parent.verticalCenter
                                item: entry.modelData.track
                                size: 42
                                cornerRadius: 9
                            }
                            Item { width: 12; height: 1 }
                            Column {
                                anchors.verticalCenter: parent.verticalCenter
                                width: parent.width - 26 - 42 - 12 - plays.width
                                Text {
                                    width: parent.width
                                    text: entry.modelData.track.title
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    color: "#292822"
                                    font.family: Themes.buildAppTheme().fontFamily
                                    font.pixelSize: 14
                                    font.weight: Font.Bold
                                }
                                Text {
                                    width: parent.width
                                    text: entry.modelData.track.artist
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    color: "#7E7A70"
                                    font.family: Themes.buildAppTheme().fontFamily
                                    font.pixelSize: 12
                                }
                            }
                            Text {
                                id: plays
                                objectName: "topSongPlays"
                                anchors.verticalCenter: parent.verticalCenter
                                text: entry.modelData.playsText
                                textFormat: Text.PlainText
                                color: "#7E7A70"
                                font.family: Themes.buildAppTheme().fontFamily
                                font.pixelSize: 12
                                font.weight: Font.Bold
                            }
                        }
                    }
                }
            }
        }
    }
}
