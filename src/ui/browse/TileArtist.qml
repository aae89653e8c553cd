import QtQuick
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Browse

// The artist line of a tile's song: a link to the artist page when the song has one.
ArtistNameLine {
    property track song

    objectName: "tileArtist"
    trackId: song.id
    artist: song.artist
    artistId: song.artistId
    source: song.source
}
