import QtQuick
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Browse

// A song's cover filling a box of any shape: a square as large as the box's longer side, centred
// and cut to the box.
Item {
    id: root

    property track track
    readonly property real side: Math.max(width, height)

    clip: true

    CoverArt {
        objectName: "tileCover"
        x: (root.width - root.side) / 2
        y: (root.height - root.side) / 2
        item: root.track
        size: root.side
        cornerRadius: 0
        useLargeArt: root.track.artworkLarge !== ""
    }
}
