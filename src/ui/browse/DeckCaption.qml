import QtQuick
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Browse

// The name of the card deck's shown song: the title and, below it, the artist, centred.
Column {
    id: root

    property track song

    spacing: 2

    TileText {
        objectName: "tileTitle"
        width: root.width
        horizontalAlignment: Text.AlignHCenter
        text: Kit.stripFeaturing(root.song.title)
        font.pixelSize: 18
        font.weight: Font.ExtraBold
        font.letterSpacing: -0.3
    }
    // Only as wide as its text, so the artist link lies under the centred name.
    TileArtist {
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(implicitWidth, root.width)
        song: root.song
        font.pixelSize: 13
    }
}
