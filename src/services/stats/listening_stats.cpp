#include "services/stats/listening_stats.h"

#include "core/records/song_keys.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <numeric>

QString statsPeriodText(StatsPeriod period)
{
    switch (period) {
    case StatsPeriod::Month:
        return QStringLiteral("StatsPeriod.month");
    case StatsPeriod::Year:
        return QStringLiteral("StatsPeriod.year");
    case StatsPeriod::All:
        break;
    }
    return QStringLiteral("StatsPeriod.all");
}

namespace ListeningStatsRules {

QString statsArtistName(const QString &artistText)
{
    static const QRegularExpression separators(QStringLiteral(",|&| feat\\.| ft\\.| x "));
    return artistText.split(separators).value(0).trimmed();
}

QDateTime periodStart(StatsPeriod period, const QDateTime &now)
{
    const QDate today = now.toLocalTime().date();
    switch (period) {
    case StatsPeriod::Month:
        return QDateTime(QDate(today.year(), today.month(), 1), QTime(0, 0), Qt::LocalTime);
    case StatsPeriod::Year:
        return QDateTime(QDate(today.year(), 1, 1), QTime(0, 0), Qt::LocalTime);
    case StatsPeriod::All:
        break;
    }
    return {};
}

} // namespace ListeningStatsRules

ListeningStats computeListeningStats(const QList<ListenEvent> &listens, StatsPeriod period)
{
    return computeListeningStats(listens, period, QDateTime::currentDateTime());
}

ListeningStats computeListeningStats(const QList<ListenEvent> &listens, StatsPeriod period, const QDateTime &now)
{
    struct SongEntry {
        Track track;
        int plays = 0;
    };
    struct ArtistEntry {
        QString name;
        qint64 ms = 0;
    };

    ListeningStats stats;
    const QDateTime start = ListeningStatsRules::periodStart(period, now);
    QList<SongEntry> songs;
    QHash<QString, qsizetype> songIndex;
    QList<ArtistEntry> artists;
    QHash<QString, qsizetype> artistIndex;
    QList<std::pair<QString, qint64>> genres;
    QHash<QString, qsizetype> genreIndex;
    // A history repeats its songs and artists: work out each key once.
    QHash<QString, QString> artistNames;
    QHash<std::pair<QString, QString>, QString> songKeys;

    for (const ListenEvent &listen : listens) {
        if (start.isValid() && listen.at < start)
            continue;
        ++stats.plays;
        const double minutes = double(listen.ms) / 60000.0;
        stats.minutes += minutes;

        const std::pair<QString, QString> identity(listen.track.title, listen.track.artist);
        auto knownKey = songKeys.constFind(identity);
        if (knownKey == songKeys.cend())
            knownKey = songKeys.insert(identity, songKey(listen.track));
        const QString &key = knownKey.value();
        if (!songIndex.contains(key)) {
            songIndex.insert(key, songs.size());
            songs.append({listen.track, 0});
        }
        ++songs[songIndex.value(key)].plays;

        auto name = artistNames.constFind(listen.track.artist);
        if (name == artistNames.cend())
            name = artistNames.insert(listen.track.artist, ListeningStatsRules::statsArtistName(listen.track.artist));
        const QString &artistName = name.value();
        const QString artistKey = artistName.toLower();
        if (!artistIndex.contains(artistKey)) {
            artistIndex.insert(artistKey, artists.size());
            artists.append({artistName, 0});
        }
        artists[artistIndex.value(artistKey)].ms += listen.ms;

        const QString genre = listen.track.genre.trimmed();
        if (!genre.isEmpty()) {
            if (!genreIndex.contains(genre)) {
                genreIndex.insert(genre, genres.size());
                genres.append({genre, 0});
            }
            genres[genreIndex.value(genre)].second += listen.ms;
        }

        const int hour = (listen.at.timeSpec() == Qt::LocalTime ? listen.at : listen.at.toLocalTime()).time().hour();
        if (hour >= 0 && hour < 24)
            stats.hours[size_t(hour)] += minutes;
    }

    stats.songs = int(songs.size());
    stats.artists = int(artists.size());

    QList<qsizetype> songOrder(songs.size());
    std::iota(songOrder.begin(), songOrder.end(), 0);
    std::stable_sort(songOrder.begin(), songOrder.end(), [&songs](qsizetype a, qsizetype b) { return songs[a].plays > songs[b].plays; });
    for (qsizetype i = 0; i < std::min<qsizetype>(5, songOrder.size()); ++i)
        stats.topSongs.append({songs[songOrder[i]].track, songs[songOrder[i]].plays});

    std::stable_sort(artists.begin(), artists.end(), [](const ArtistEntry &a, const ArtistEntry &b) { return a.ms > b.ms; });
    for (qsizetype i = 0; i < std::min<qsizetype>(5, artists.size()); ++i)
        stats.topArtists.append({artists[i].name, double(artists[i].ms) / 60000.0});

    const auto best = std::max_element(genres.cbegin(), genres.cend(),
                                       [](const auto &a, const auto &b) { return a.second < b.second; });
    if (best != genres.cend())
        stats.topGenre = best->first;
    return stats;
}
