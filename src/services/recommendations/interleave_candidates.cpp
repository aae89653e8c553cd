/*
 * Takes the first song of each list, then the second of each, and so on, then sorts by shown-at
 * time, so no source crowds out the others among equally old songs.
 */
#include "services/recommendations/interleave_candidates.h"

#include "core/records/song_keys.h"
#include "services/recommendations/seen_tracker.h"

#include <algorithm>
#include <vector>

namespace {

// Above every real shown-at time: recently played songs sort after all others.
constexpr qint64 RecentSortValue = qint64(1) << 62;

} // namespace

QList<Track> interleaveCandidates(const QList<QList<Track>> &lists, SeenTracker &tracker, const QSet<QString> &recentKeys)
{
    qsizetype longest = 0;
    for (const QList<Track> &list : lists)
        longest = std::max(longest, list.size());

    std::vector<std::pair<qint64, Track>> merged;
    QSet<QString> added;
    for (qsizetype place = 0; place < longest; ++place) {
        for (const QList<Track> &list : lists) {
            if (place >= list.size())
                continue;
            const Track &track = list.at(place);
            const QString key = songKey(track);
            // The earliest place wins: [A, B] and [B, C] merge to A, B, C.
            if (added.contains(key))
                continue;
            added.insert(key);
            // A song with no shown-at time counts as 0 and leads; a recent key overrides any
            // stored time.
            const qint64 sortValue = recentKeys.contains(key) ? RecentSortValue : tracker.seenAt(key).value_or(0);
            merged.emplace_back(sortValue, track);
        }
    }
    // Must be stable: the many ties at 0 would otherwise lose their alternating order.
    std::stable_sort(merged.begin(), merged.end(), [](const auto &a, const auto &b) { return a.first < b.first; });

    QList<Track> result;
    result.reserve(qsizetype(merged.size()));
    for (auto &entry : merged)
        result.append(std::move(entry.second));
    return result;
}
