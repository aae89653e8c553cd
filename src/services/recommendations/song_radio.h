#pragma once

#include "core/records/track.h"
#include "services/recommendations/recommendation_sources.h"

#include <QList>
#include <QSet>
#include <QString>

#include <QCoroTask>

namespace SongRadio {
inline constexpr int DefaultCount = 20;
inline constexpr int AutoplayCount = 12;

// The seed's artist: the first part of its artist text, split case-sensitively on commas,
// ampersands, " feat.", " ft." and " x ", trimmed.
QString seedArtist(const QString &artistText);
// The shuffle's seed: FNV-1a 64 of the song id's UTF-8, so one seed always gives one order.
quint64 shuffleSeed(const QString &trackId);
} // namespace SongRadio

// Up to `count` songs like `seed`: the seed artist's songs (3 at most, skipping its first), 2 per
// similar artist per round for up to three rounds, topped up for an Audius seed with the month's
// trending songs of its genre; never the seed itself nor a song of `excludedKeys` (played in the
// last 2 days, hidden). Shuffled in an order fixed by the seed's id. Never fails.
QCoro::Task<QList<Track>> generateSongRadio(RecommendationSources sources, QSet<QString> excludedKeys, Track seed,
                                            int count = SongRadio::DefaultCount);
