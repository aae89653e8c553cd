#pragma once

#include "core/records/track.h"
#include "services/recommendations/recommendation_sources.h"

#include <QList>
#include <QSet>
#include <QString>

#include <QCoroTask>

class SeenTracker;

namespace GenreFeed {
inline constexpr int PageSize = 60;
}

// One page (from 0) of a genre tab, or of the untargeted feed when `genre` is empty: the genre's
// Deezer radio (while Spotify is usable) and the week's and the month's Audius trending songs,
// merged and ordered by how long ago each song was shown (`recentKeys`, played lately, last),
// without `hiddenKeys`. The songs given are marked shown in `seen`. A page fails when every source
// came back empty and one of them failed; the last failure is rethrown.
// `seen` must outlive the page.
QCoro::Task<QList<Track>> genreFeedPage(RecommendationSources sources, bool spotifyUsable, SeenTracker *seen,
                                        QSet<QString> recentKeys, QSet<QString> hiddenKeys, QString genre, int page);
