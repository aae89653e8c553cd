import QtQuick
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Listening

// Your stats: what the user listened to this month, this year or all time, worked out on this PC
// from the listening history: the summary, the top songs and artists (side by side when the page
// is wide enough) and the minutes by hour of the day.
Item {
    id: page

    readonly property alias stats: statsModel

    objectName: "statsPage"

    StatsPageModel {
        id: statsModel
        store: AppStore
        period: StatsSelection.period
    }

    Flickable {
        id: scroll
        objectName: "statsScroll"
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: column.height + 112
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: column
            width: scroll.width - 36
            spacing: 0

            Item {
                width: column.width
                height: Math.max(title.implicitHeight, picker.height)
                Text {
                    id: title
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - picker.width - 12
                    text: "Your stats"
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: "#292822"
                    font.family: Themes.buildAppTheme().fontFamily
                    font.pixelSize: 30
                    font.weight: Font.ExtraBold
                    font.letterSpacing: -0.6
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                StatsPeriodPicker {
                    id: picker
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    period: statsModel.period
                    onChosen: (period) => StatsSelection.period = period
                }
            }
            Item { width: 1; height: 4 }
            Text {
                objectName: "statsNote"
                width: column.width
                text: AppStore.privateSession
                      ? "Private session is on: what you play now isn\u2019t counted."
                      : "Worked out on this PC from what you listen to in Tallowen."
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: "#7E7A70"
                font.family: Themes.buildAppTheme().fontFamily
                font.pixelSize: 13
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Item { width: 1; height: 22 }

            EmptyState {
                objectName: "statsEmpty"
                visible: statsModel.plays === 0
                width: column.width
                height: visible ? 260 : 0
                icon: "\u2581\u2583\u2586"
                message: statsModel.emptyMessage
            }

            Column {
                id: figures
                visible: statsModel.plays > 0
                width: column.width
                spacing: 16

                StatsSummaryCard {
                    width: figures.width
                    stats: statsModel
                }

                // Side by side above 860 px, else stacked with the songs first.
                Item {
                    id: tops
                    objectName: "statsTops"
                    readonly property bool sideBySide: width > 860
                    readonly property real half: (width - 16) / 2
                    width: figures.width
                    height: sideBySide ? Math.max(songs.height, artists.height)
                                       : songs.height + 16 + artists.height
                    TopSongsCard {
                        id: songs
                        width: tops.sideBySide ? tops.half : tops.width
                        height: implicitHeight
                        stats: statsModel
                    }
                    TopArtistsCard {
                        id: artists
                        x: tops.sideBySide ? tops.half + 16 : 0
                        y: tops.sideBySide ? 0 : songs.height + 16
                        width: tops.sideBySide ? tops.half : tops.width
                        height: implicitHeight
                        stats: statsModel
                    }
                }

                ListeningHoursChart {
                    width: figures.width
                    height: implicitHeight
                    stats: statsModel
                }
            }
        }
    }
}
