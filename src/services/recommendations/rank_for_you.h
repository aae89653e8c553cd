#pragma once

#include "core/records/track.h"
#include "services/recommendations/mix_candidate.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <random>

namespace ForYouRanking {
inline constexpr int MixSize = 30;
inline constexpr int MaxPerArtist = 2;
// ceil(30 x 0.3): the mix stays mostly discovery.
inline constexpr int MaxMoreFrom = 9;

// The generator's next number in [0, 1), the same on every platform.
inline double nextUnit(std::mt19937_64 &random)
{
    return double(random() >> 11) * 0x1.0p-53;
}
} // namespace ForYouRanking

// The mix from its candidates: excluded songs, disliked artists and repeats dropped, scored by
// weight, source rank and a random term, moved down for the mix being replaced (`currentKeys`)
// and for recent showings (`penalties`), then picked best first with at most 30 songs, 2 per
// artist and 9 "More from" songs. Each pick carries its reason in `label`.
QList<Track> rankForYou(const QList<MixCandidate> &candidates, const QSet<QString> &dislikedArtistKeys,
                        const QSet<QString> &excludedSongKeys, const QHash<QString, double> &penalties,
                        const QSet<QString> &currentKeys, std::mt19937_64 &random);
