import QtQuick
import Tallowen.Kit
import Tallowen.Artist

// "Top songs" in one or two columns (the first filled first, up to five songs each), with "Play
// all", which plays every top song, the ones not shown too.
Column {
    id: root

    required property ArtistPageState page
    property int columns: 1
    property color colour: "#E2AB56"

    readonly property int count: page.topTrackCount
    readonly property real columnWidth: columns > 1 ? (width - 18 * (columns - 1)) / columns : width

    objectName: "topSongsGrid"
    spacing: 0

    ArtistSectionTitle {
        width: root.width
        title: "Top songs"
        ArtistTextLink {
            objectName: "playAll"
            label: "Play all"
            onTapped: root.page.playTopTracks(false)
        }
    }

    Row {
        spacing: 18
        Accessible.role: Accessible.List
        Accessible.name: "Top songs"

        Repeater {
            model: root.columns
            delegate: Column {
                id: column
                required property int index
                readonly property var range: ArtistRules.columnRange(root.count, root.columns, index)
                width: root.columnWidth
                spacing: 4

                Repeater {
                    model: column.range[1] - column.range[0]
                    delegate: TopSongTile {
                        required property int index
                        width: column.width
                        height: 66
                        page: root.page
                        position: column.range[0] + index
                        song: root.page.topTracks[column.range[0] + index]
                        colour: root.colour
                    }
                }
            }
        }
    }
}
