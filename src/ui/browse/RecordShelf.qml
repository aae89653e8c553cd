import QtQuick
import Tallowen.Browse

// The records layout: a shelf of record tiles for the songs from `start` to `end`.
FeedShelf {
    id: shelf

    property FeedList items: null
    property int start: 0
    property int end: 0

    objectName: "recordShelf"
    shelfHeight: 232
    gap: 12
    model: items ? Math.max(0, Math.min(end, items.count) - start) : 0
    delegate: Item {
        id: cell
        required property int index
        width: tile.width
        height: shelf.shelfHeight

        RecordTile {
            id: tile
            items: shelf.items
            index: shelf.start + cell.index
        }
    }
}
