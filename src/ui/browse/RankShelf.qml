import QtQuick
import Tallowen.Browse

// The rank shelf: the songs from `start` to `end` with their places in the page's list, so a
// shelf that starts at the 21st song counts from 21.
FeedShelf {
    id: shelf

    property FeedList items: null
    property int start: 0
    property int end: 0

    objectName: "rankShelf"
    shelfHeight: 226
    gap: 14
    model: items ? Math.max(0, Math.min(end, items.count) - start) : 0
    delegate: Item {
        id: cell
        required property int index
        width: tile.width
        height: shelf.shelfHeight

        RankTile {
            id: tile
            items: shelf.items
            index: shelf.start + cell.index
        }
    }
}
