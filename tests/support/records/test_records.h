#pragma once

#include "core/records/collection.h"
#include "core/records/track.h"

#include <QString>

#include <optional>

// The songs and collections tests are made of, in one place. A record takes its id and what the
// test names; its title is made from the id ("Song a", "Playlist p1") unless the test names one
// (an empty one included).
// Tests write the fields they care about by name: testSong(id, {.artist = ..., .seconds = 200}).
struct SongFields {
    std::optional<QString> title{};
    QString artist{};
    QString artistId{};
    QString source = QStringLiteral("audius");
    qint64 seconds = 0;
    QString genre{};
    QString uri{};
};
Track testSong(const QString &id, const SongFields &fields = {});

struct CollectionFields {
    std::optional<QString> name{};
    QString artist{};
    QString source = QStringLiteral("spotify");
    qint64 tracks = 0;
    QString ownerId{};
    bool collaborative = false;
};
// A playlist ("Playlist <id>") and an album ("Album <id>"), both from Spotify unless told.
Collection testPlaylist(const QString &id, const CollectionFields &fields = {});
Collection testAlbum(const QString &id, const CollectionFields &fields = {});
