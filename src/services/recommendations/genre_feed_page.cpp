/*
 * Asks up to three sources for the same page at once, waits for all of them and merges their
 * answers into one list. The merge reads the shown-at times from the tracker, and the page records
 * its own songs there only afterwards, so they can't affect their own order.
 */
#include "services/recommendations/genre_feed_page.h"

#include "core/async/when_all.h"
#include "core/records/song_keys.h"
#include "services/recommendations/interleave_candidates.h"
#include "services/recommendations/seen_tracker.h"
#include "services/recommendations/source_lookup.h"

#include <exception>
#include <vector>

QCoro::Task<QList<Track>> genreFeedPage(RecommendationSources sources, bool spotifyUsable, SeenTracker *seen,
                                        QSet<QString> recentKeys, QSet<QString> hiddenKeys, QString genre, int page)
{
    using SourceLookup::ask;
    // The trending lookups count in songs and the radio lookup in pages: page 2 gives offset 120
    // here, but goes to the radio as 2.
    const int offset = page * GenreFeed::PageSize;
    std::vector<QCoro::Task<QList<Track>>> lookups;
    if (spotifyUsable)
        lookups.push_back(ask<QList<Track>, QString, int>(sources.genreRadioTracks, genre, page));
    lookups.push_back(ask<QList<Track>, QString, int, QString>(sources.feedTrending, genre, offset, QStringLiteral("week")));
    lookups.push_back(ask<QList<Track>, QString, int, QString>(sources.feedTrending, genre, offset, QStringLiteral("month")));
    auto all = whenAll(std::move(lookups));
    const auto outcomes = co_await std::move(all);

    QList<QList<Track>> answers;
    std::exception_ptr failure;
    bool anySongs = false;
    for (const auto &outcome : outcomes) {
        // A failed source still adds an empty list, so the others' songs survive; a later error
        // replaces an earlier one.
        if (outcome.error)
            failure = outcome.error;
        answers.append(outcome.ok() ? *outcome.value : QList<Track>());
        anySongs = anySongs || !answers.last().isEmpty();
    }
    // A page where every source failed is a failure on any page, never the end of the feed: the
    // tab offers to try again instead of saying it has heard everything.
    if (!anySongs && failure)
        std::rethrow_exception(failure);

    QList<Track> songs;
    QStringList shown;
    for (const Track &song : interleaveCandidates(answers, *seen, recentKeys)) {
        const QString key = songKey(song);
        // Hidden songs go after the merge and are never marked shown, so a page can come out short
        // or even empty without failing.
        if (hiddenKeys.contains(key))
            continue;
        songs.append(song);
        shown.append(key);
    }
    seen->markShown(shown);
    co_return songs;
}
