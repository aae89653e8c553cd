/*
 * Fills track and collection records from an id and a set of fields, making up a name only where
 * none is set. Playlists and albums go through one shared helper that takes the word for the name.
 */
#include "support/records/test_records.h"

Track testSong(const QString &id, const SongFields &fields)
{
    Track track;
    track.id = id;
    track.title = fields.title.value_or(QStringLiteral("Song ") + id);
    track.artist = fields.artist;
    track.artistId = fields.artistId;
    track.source = fields.source;
    // Copied as it is, so the track's duration is in seconds here.
    track.duration = fields.seconds;
    track.genre = fields.genre;
    track.uri = fields.uri;
    return track;
}

namespace {

Collection collection(const QString &id, const QString &kind, const CollectionFields &fields)
{
    Collection c;
    c.id = id;
    c.name = fields.name.value_or(kind + QLatin1Char(' ') + id);
    c.artist = fields.artist;
    c.source = fields.source;
    // Just a number: no tracks are made to match it.
    c.trackCount = fields.tracks;
    c.ownerId = fields.ownerId;
    c.collaborative = fields.collaborative;
    return c;
}

} // namespace

Collection testPlaylist(const QString &id, const CollectionFields &fields)
{
    return collection(id, QStringLiteral("Playlist"), fields);
}

Collection testAlbum(const QString &id, const CollectionFields &fields)
{
    Collection c = collection(id, QStringLiteral("Album"), fields);
    // The helper leaves this flag alone, so it is set after the shared fields.
    c.isAlbum = true;
    return c;
}
