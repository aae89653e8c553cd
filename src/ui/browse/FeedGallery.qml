import QtQuick
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Browse

// Every feed layout over one song list, for review: both spotlights, the mosaics, the shelves, the
// grids, the deck, the cascade and the duo, each under the name of its layout.
Flickable {
    id: root

    property FeedList items: null
    readonly property int count: items ? items.count : 0
    // A second layout of the same kind starts further down the list when the list is long enough.
    function laterStart(size) {
        return count >= 2 * size ? size : 0
    }

    objectName: "feedGallery"
    contentWidth: width
    contentHeight: sections.height + 64
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    Column {
        id: sections
        x: 32
        y: 32
        width: root.width - 64
        spacing: 34

        SpotlightCard {
            objectName: "gallery-spotlight"
            width: sections.width
            items: root.items
            track: root.items ? root.items.at(0) : noSong
            labelText: "TOP PICK"
            property track noSong
        }
        TitledSection {
            objectName: "gallery-mosaic"
            width: sections.width
            title: "Mosaic"
            MosaicLayout { items: root.items; start: 0 }
        }
        TitledSection {
            objectName: "gallery-mosaicFlip"
            width: sections.width
            title: "Mosaic, flipped"
            MosaicLayout { items: root.items; start: root.laterStart(5); flip: true }
        }
        RecordShelf {
            objectName: "gallery-records"
            width: sections.width
            title: "Records"
            subtitle: "A shelf: Back and More appear once the records do not all fit."
            items: root.items
            start: 0
            end: Math.min(root.count, 8)
        }
        TitledSection {
            objectName: "gallery-quick"
            width: sections.width
            title: "Quick picks"
            QuickPicksGrid { items: root.items; start: 0; end: Math.min(root.count, 9) }
        }
        TitledSection {
            objectName: "gallery-deck"
            width: sections.width
            title: "Card deck"
            CardDeck { items: root.items; start: 0; end: Math.min(root.count, 7) }
        }
        TitledSection {
            objectName: "gallery-cascade"
            width: sections.width
            title: "Cascade"
            CascadeRow { items: root.items; start: root.laterStart(5); end: Math.min(root.count, root.laterStart(5) + 5) }
        }
        TitledSection {
            objectName: "gallery-duo"
            width: sections.width
            title: "Duo"
            DuoRow { items: root.items; start: root.laterStart(2) }
        }
        CircleShelf {
            objectName: "gallery-circles"
            width: sections.width
            title: "Circles"
            items: root.items
            start: 0
            end: Math.min(root.count, 8)
        }
        TitledSection {
            objectName: "gallery-tiles"
            width: sections.width
            title: "Tiles"
            TileGrid { items: root.items; start: 0; end: Math.min(root.count, 8) }
        }
        RankShelf {
            objectName: "gallery-rankShelf"
            width: sections.width
            title: "Rank shelf"
            subtitle: "The first ten places are gold; later places are outlined."
            items: root.items
            start: 0
            end: root.count
        }
        SpotlightCard {
            objectName: "gallery-topResult"
            width: sections.width
            items: root.items
            track: root.items ? root.items.at(Math.min(1, Math.max(0, root.count - 1))) : noSong
            labelText: "TOP RESULT"
            offerNotInterested: false
            property track noSong
        }
    }
}
