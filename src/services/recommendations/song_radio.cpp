#include "services/recommendations/song_radio.h"

#include "core/async/when_all.h"
#include "core/records/song_keys.h"
#include "services/recommendations/source_lookup.h"

#include <QRegularExpression>

#include <random>
#include <vector>

namespace SongRadio {

QString seedArtist(const QString &artistText)
{
    // Case-sensitive on purpose: "Feat." keeps the whole text as one artist.
    static const QRegularExpression separators(QStringLiteral(",|&| feat\\.| ft\\.| x "));
    const QRegularExpressionMatch first = separators.match(artistText);
    return (first.hasMatch() ? artistText.left(first.capturedStart()) : artistText).trimmed();
}

quint64 shuffleSeed(const QString &trackId)
{
    quint64 hash = 14695981039346656037ULL;
    for (const char byte : trackId.toUtf8()) {
        hash ^= quint64(quint8(byte));
        hash *= 1099511628211ULL;
    }
    return hash;
}

} // namespace SongRadio

namespace {

constexpr int SimilarArtistsAsked = 6;
constexpr int SeedArtistSongs = 3;
constexpr int Rounds = 3;
constexpr int SongsPerRound = 2;

class RadioList
{
public:
    RadioList(QSet<QString> excluded) : m_excluded(std::move(excluded)) {}

    // Appends songs from `from` on that are neither excluded nor in the radio, up to `limit`.
    void add(const QList<Track> &songs, qsizetype from, int limit)
    {
        int added = 0;
        for (qsizetype i = from; i < songs.size() && added < limit; ++i) {
            const QString key = songKey(songs.at(i));
            if (m_excluded.contains(key) || m_keys.contains(key))
                continue;
            m_keys.insert(key);
            m_songs.append(songs.at(i));
            ++added;
        }
    }
    qsizetype size() const { return m_songs.size(); }
    QList<Track> &songs() { return m_songs; }

private:
    QSet<QString> m_excluded;
    QSet<QString> m_keys;
    QList<Track> m_songs;
};

} // namespace

QCoro::Task<QList<Track>> generateSongRadio(RecommendationSources sources, QSet<QString> excludedKeys, Track seed, int count)
{
    using SourceLookup::askOrEmpty;
    const QString artist = SongRadio::seedArtist(seed.artist);
    excludedKeys.insert(songKey(seed));

    auto similarLookup = askOrEmpty<QStringList, QString>(sources.similarArtists, artist);
    const QStringList similar = (co_await std::move(similarLookup)).mid(0, SimilarArtistsAsked);

    std::vector<QCoro::Task<QList<Track>>> lookups;
    lookups.push_back(askOrEmpty<QList<Track>, QString>(sources.songsByArtist, artist));
    for (const QString &name : similar)
        lookups.push_back(askOrEmpty<QList<Track>, QString>(sources.songsByArtist, name));
    auto all = whenAll(std::move(lookups));
    const auto answers = co_await std::move(all);
    const auto songsOf = [&answers](size_t i) { return answers[i].ok() ? *answers[i].value : QList<Track>(); };

    RadioList radio(std::move(excludedKeys));
    radio.add(songsOf(0), 1, SeedArtistSongs);
    for (int round = 0; round < Rounds && radio.size() < count; ++round) {
        // A round that has begun runs through every similar artist.
        for (size_t i = 1; i < answers.size(); ++i)
            radio.add(songsOf(i), qsizetype(SongsPerRound) * round, SongsPerRound);
    }
    if (radio.size() < count && seed.source == QLatin1String("audius") && !seed.genre.isEmpty()) {
        auto trending = askOrEmpty<QList<Track>, QString>(sources.genreTrending, seed.genre);
        const QList<Track> songs = co_await std::move(trending);
        radio.add(songs, 0, int(count - radio.size()));
    }

    QList<Track> &songs = radio.songs();
    std::mt19937_64 random(SongRadio::shuffleSeed(seed.id));
    for (qsizetype i = songs.size() - 1; i > 0; --i) {
        const qsizetype j = qsizetype(random() % quint64(i + 1));
        songs.swapItemsAt(i, j);
    }
    co_return songs.mid(0, std::max(count, 0));
}
