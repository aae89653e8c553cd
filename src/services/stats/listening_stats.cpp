#include "services/stats/listening_stats.h"

#include "core/records/song_keys.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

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

    for (const ListenEvent &listen : listens) {
        if (start.isValid() && listen.at < start)
            continue;
        ++stats.plays;
        const double minutes = double(listen.ms) / 60000.0;
        stats.minutes += minutes;

        const QString key = songKey(listen.track);
        if (!songIndex.contains(key)) {
            songIndex.insert(key, songs.size());
            songs.append({listen.track, 0});
        }
        ++songs[songIndex.value(key)].plays;

        const QString artistName = ListeningStatsRules::statsArtistName(listen.track.artist);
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

        const int hour = listen.at.toLocalTime().time().hour();
        if (hour >= 0 && hour < 24)
            stats.hours[size_t(hour)] += minutes;
    }

    stats.songs = int(songs.size());
    stats.artists = int(artists.size());

    std::stable_sort(songs.begin(), songs.end(), [](const SongEntry &a, const SongEntry &b) { return a.plays > b.plays; });
    for (qsizetype i = 0; i < std::min<qsizetype>(5, songs.size()); ++i)
        stats.topSongs.append({songs[i].track, songs[i].plays});

    std::stable_sort(artists.begin(), artists.end(), [](const ArtistEntry &a, const ArtistEntry &b) { return a.ms > b.ms; });
    for (qsizetype i = 0; i < std::min<qsizetype>(5, artists.size()); ++i)
        stats.topArtists.append({artists[i].name, double(artists[i].ms) / 60000.0});

    const auto best = std::max_element(genres.cbegin(), genres.cend(),
                                       [](const auto &a, const auto &b) { return a.second < b.second; });
    if (best != genres.cend())
        stats.topGenre = best->first;
    return stats;
}
