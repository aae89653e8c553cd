import QtQuick
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Artist

// The loaded artist page below its header: the top songs beside (or above) the latest release,
// the shelves of albums, singles and EPs and playlists, then "Fans also like" and "About" once
// the extras are there. A part without data is left out, with no placeholder.
Column {
    id: root

    required property ArtistPageState page
    readonly property color colour: page.colour
    readonly property bool hasSongs: page.topTrackCount > 0
    readonly property var topRow: ArtistRules.topRow(width, hasSongs, page.hasLatestRelease)
    readonly property bool topRowShown: topRow.mode !== "none"
    readonly property int shelfBase: topRowShown ? 2 : 1

    objectName: "artistSections"
    spacing: 0

    StaggeredEntrance {
        id: topRowBox
        index: 1
        visible: root.topRowShown
        width: root.width
        height: visible ? topRowContent.height : 0

        Item {
            id: topRowContent
            width: root.width
            readonly property bool side: root.topRow.mode === "side"
            readonly property real cardWidth: root.topRow.cardWidth
            readonly property real gridWidth: side ? width - 26 - cardWidth : width
            height: side ? Math.max(grid.height, card.height)
                         : (grid.visible ? grid.height : 0) + (grid.visible && card.visible ? 26 : 0) + (card.visible ? card.height : 0)

            TopSongsGrid {
                id: grid
                visible: root.hasSongs
                width: topRowContent.gridWidth
                height: visible ? implicitHeight : 0
                page: root.page
                columns: ArtistRules.topSongColumns(root.width)
                colour: root.colour
            }
            LatestReleaseCard {
                id: card
                visible: root.page.hasLatestRelease
                x: topRowContent.side ? topRowContent.width - width : 0
                y: topRowContent.side || !grid.visible ? 0 : grid.height + 26
                width: topRowContent.cardWidth
                release: root.page.latestRelease
                colour: root.colour
            }
        }
    }

    Repeater {
        model: root.page.shelves
        delegate: Column {
            id: shelfBlock
            required property var modelData
            required property int index
            width: root.width
            Item { width: 1; height: shelfBlock.modelData.gap }
            StaggeredEntrance {
                index: root.shelfBase + shelfBlock.index
                width: root.width
                height: shelf.height
                ArtistShelf {
                    id: shelf
                    width: root.width
                    title: shelfBlock.modelData.title
                    listHeight: 238
                    model: shelfBlock.modelData.releases
                    delegate: ArtistReleaseCard {
                        required property var modelData
                        width: 176
                        release: modelData
                    }
                }
            }
        }
    }

    Item { width: 1; height: 30; visible: root.page.related.length > 0 }
    StaggeredEntrance {
        index: 0
        visible: root.page.related.length > 0
        width: root.width
        height: visible ? related.height : 0
        ArtistShelf {
            id: related
            width: root.width
            title: "Fans also like"
            listHeight: 196
            model: root.page.related
            delegate: RelatedArtistCard {
                required property var modelData
                suggestion: modelData
                colour: root.colour
            }
        }
    }

    Item { width: 1; height: 30 }
    ArtistAbout {
        width: root.width
        page: root.page
        colour: root.colour
    }
}
