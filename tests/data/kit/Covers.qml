import QtQuick
import Tallowen.Kit

Item {
    property string art: ""
    property string thumbnailUrl: ""

    Row {
        CoverArt {
            objectName: "withArt"
            size: 100
            cornerRadius: 12
            item: ({id: "song-1", artwork: art, artworkLarge: ""})
        }
        CoverArt {
            objectName: "large"
            size: 100
            useLargeArt: true
            item: ({id: "song-2", artwork: art, artworkLarge: ""})
        }
        BlurredCoverThumbnail {
            objectName: "thumbnail"
            width: 100
            height: 100
            url: thumbnailUrl
            backgroundColour: "#102030"
        }
    }
}
