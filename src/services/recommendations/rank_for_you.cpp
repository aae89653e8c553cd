/*
 * Scores each eligible candidate in one pass, sorts best first, then fills the mix greedily until
 * it is full or the list ends. The artist and "More from" limits are applied after sorting, so
 * each limit keeps the highest-scoring songs.
 */
#include "services/recommendations/rank_for_you.h"

#include "core/records/song_keys.h"

#include <algorithm>

namespace {

struct Scored {
    // Points into the caller's list, which must stay unchanged until the picks are copied out.
    const MixCandidate *candidate;
    QString artistKey;
    double score;
};

} // namespace

QList<Track> rankForYou(const QList<MixCandidate> &candidates, const QSet<QString> &dislikedArtistKeys,
                        const QSet<QString> &excludedSongKeys, const QHash<QString, double> &penalties,
                        const QSet<QString> &currentKeys, std::mt19937_64 &random)
{
    std::vector<Scored> scored;
    scored.reserve(size_t(candidates.size()));
    QSet<QString> seen;
    for (const MixCandidate &candidate : candidates) {
        const QString key = songKey(candidate.track);
        const QString artistKey = primaryArtistKey(candidate.track.artist);
        // The first copy of a song wins, even if a later source gave it a higher weight.
        if (excludedSongKeys.contains(key) || dislikedArtistKeys.contains(artistKey) || seen.contains(key))
            continue;
        seen.insert(key);
        // Rank 0 adds 0.5, rank 3 adds 0.32, and rank 6 or later adds 0.14.
        const double rankTerm = (1.0 - std::min(candidate.rank, 6) * 0.12) * 0.5;
        double score = candidate.weight * (candidate.isMoreFrom ? 0.8 : 1.0) + rankTerm
            + ForYouRanking::nextUnit(random) * 0.4;
        if (currentKeys.contains(key))
            score -= 1.0;
        score -= 0.9 * penalties.value(key, 0.0);
        scored.push_back({&candidate, artistKey, score});
    }
    // Equal scores keep the order the candidates were gathered in.
    std::stable_sort(scored.begin(), scored.end(), [](const Scored &a, const Scored &b) { return a.score > b.score; });

    QList<Track> picks;
    QHash<QString, int> perArtist;
    int moreFrom = 0;
    for (const Scored &entry : scored) {
        if (picks.size() >= ForYouRanking::MixSize)
            break;
        int &artistCount = perArtist[entry.artistKey];
        if (artistCount >= ForYouRanking::MaxPerArtist)
            continue;
        if (entry.candidate->isMoreFrom && moreFrom >= ForYouRanking::MaxMoreFrom)
            continue;
        Track pick = entry.candidate->track;
        pick.label = entry.candidate->reason;
        pick.isNew = false;
        picks.append(std::move(pick));
        // Counted after both limits have passed, so a refused song takes no place from its artist.
        ++artistCount;
        if (entry.candidate->isMoreFrom)
            ++moreFrom;
    }
    return picks;
}
