/*
 * Turns tables that a test fills into coroutine lookups. Each lambda made by sources() builds a
 * key, reads its table and hands the logged form and the value to answer(), which logs the call,
 * waits at the gate if there is one, and then throws or returns. The lambdas hold a bare pointer
 * to this object, so it must stay in place and outlive them and their unfinished tasks.
 */
#pragma once

#include "core/async/pending_result.h"
#include "core/records/track.h"
#include "services/recommendations/recommendation_sources.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <stdexcept>

// Canned answers for every recommendation lookup, keyed by what was asked. Each call is logged as
// "<lookup>:<argument>" ("trending:<genre>@<offset>", "feed:<genre>@<offset>/<time>",
// "genreRadio:<genre>@<page>"); a logged form listed in `failing` throws. While `gate` is set and
// open, every answer waits for it, so a test can look at work in progress.
class FakeRecommendationSources
{
public:
    // A key missing from a table gives an empty list, not an error; only `failing` makes a lookup
    // throw.
    QHash<QString, QStringList> similar;
    QHash<QString, QList<Track>> radios;
    QHash<QString, QList<Track>> songsByArtist;
    QHash<QString, QList<AudiusRelatedUser>> related;
    QHash<QString, QList<Track>> userTracks;
    QHash<QString, QList<Track>> genreTrending;
    // Keyed by the logged form without the lookup's name ("<genre>@<offset>", ...).
    QHash<QString, QList<Track>> trendingPages;
    QHash<QString, QList<Track>> feedPages;
    QHash<QString, QList<Track>> genreRadios;

    QSet<QString> failing;
    QStringList calls;
    std::shared_ptr<PendingResult<bool>> gate;

    void closeGate() { gate = std::make_shared<PendingResult<bool>>(); }
    void openGate()
    {
        // The member is emptied before the gate is settled, so a lookup started by code that
        // settling resumes finds no gate and doesn't wait. Without a gate nothing happens.
        if (auto open = std::exchange(gate, nullptr))
            open->settle(true);
    }
    int callCount(const QString &prefix) const
    {
        int count = 0;
        // Matches by prefix, so "genre:" counts genreTrending alone, while "genre" counts the
        // "genreRadio:" calls too.
        for (const QString &call : calls)
            count += call.startsWith(prefix) ? 1 : 0;
        return count;
    }

    RecommendationSources sources()
    {
        RecommendationSources s;
        // The table is read when the lookup is called, before any wait, so changing it while the
        // gate is closed doesn't alter answers already under way.
        s.similarArtists = [this](QString name) { return answer(QStringLiteral("similar:") + name, similar.value(name)); };
        s.artistRadio = [this](QString name) { return answer(QStringLiteral("radio:") + name, radios.value(name)); };
        s.songsByArtist = [this](QString name) { return answer(QStringLiteral("songs:") + name, songsByArtist.value(name)); };
        s.relatedUsers = [this](QString id) { return answer(QStringLiteral("related:") + id, related.value(id)); };
        s.userTracks = [this](QString id) { return answer(QStringLiteral("user:") + id, userTracks.value(id)); };
        s.genreTrending = [this](QString genre) { return answer(QStringLiteral("genre:") + genre, genreTrending.value(genre)); };
        s.trendingPage = [this](QString genre, int offset) {
            // Genre "Pop" at offset 20 reads trendingPages["Pop@20"] and is logged as
            // "trending:Pop@20".
            const QString key = genre + QLatin1Char('@') + QString::number(offset);
            return answer(QStringLiteral("trending:") + key, trendingPages.value(key));
        };
        s.genreRadioTracks = [this](QString genre, int page) {
            const QString key = genre + QLatin1Char('@') + QString::number(page);
            return answer(QStringLiteral("genreRadio:") + key, genreRadios.value(key));
        };
        s.feedTrending = [this](QString genre, int offset, QString time) {
            const QString key = genre + QLatin1Char('@') + QString::number(offset) + QLatin1Char('/') + time;
            return answer(QStringLiteral("feed:") + key, feedPages.value(key));
        };
        return s;
    }

private:
    // Both parameters are taken by value because they must live in the coroutine's frame across
    // the wait.
    template<typename T>
    QCoro::Task<T> answer(QString call, T value)
    {
        // Logged before the wait, so a test can see a call that is still held at the gate.
        calls.append(call);
        if (gate) {
            // openGate() drops the member's reference, so this copy keeps the pending result alive
            // until the wait is over.
            const auto waitFor = gate;
            co_await waitFor->wait();
        }
        // Checked after the wait, so a test can still make a held call fail. The whole logged form
        // must match, argument included.
        if (failing.contains(call))
            throw std::runtime_error("Couldn’t reach the service.");
        co_return value;
    }
};

// A song for the recommendation tests; the id is made from title and artist.
inline Track recommendationSong(const QString &title, const QString &artist, const QString &source = QStringLiteral("audius"),
                                const QString &genre = QString())
{
    Track track;
    // "Song 0" by "Ann" becomes "audius:Song 0/Ann"; songs that differ only in genre share an id.
    track.id = source + QLatin1Char(':') + title + QLatin1Char('/') + artist;
    track.title = title;
    track.artist = artist;
    track.source = source;
    track.genre = genre;
    track.duration = 200;
    return track;
}

// `count` songs by `artist`, titled prefix + index.
inline QList<Track> recommendationSongs(const QString &artist, int count, const QString &prefix = QStringLiteral("Song "),
                                        const QString &source = QStringLiteral("audius"))
{
    QList<Track> songs;
    for (int i = 0; i < count; ++i)
        songs.append(recommendationSong(prefix + QString::number(i), artist, source));
    return songs;
}
