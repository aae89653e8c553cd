#pragma once

// Shared by the benchmarks: song records shaped like real ones, every third a Spotify song.

#include "core/records/track.h"

#include <QLatin1Char>
#include <QString>

namespace BenchTracks {

inline Track sample(int i)
{
    Track track;
    track.id = QStringLiteral("audius:%1").arg(i);
    track.title = QStringLiteral("Song number %1 of the long evening").arg(i);
    track.artist = QStringLiteral("Artist %1 feat. Guest %2").arg(i % 300).arg(i % 7);
    track.artistId = QStringLiteral("artist-%1").arg(i % 300);
    track.artwork = QStringLiteral("https://images.example/%1/150x150.jpg").arg(i);
    track.artworkLarge = QStringLiteral("https://images.example/%1/1000x1000.jpg").arg(i);
    track.duration = 180 + i % 120;
    track.plays = 1000 * i;
    track.genre = QStringLiteral("Electronic");
    if (i % 3 == 0) {
        track.source = QStringLiteral("spotify");
        track.uri = QStringLiteral("spotify:track:%1").arg(i, 22, 10, QLatin1Char('0'));
    }
    return track;
}

} // namespace BenchTracks
