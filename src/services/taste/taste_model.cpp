#include "services/taste/taste_model.h"

#include "core/records/song_keys.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace TasteModel {

QString displayArtistName(const QString &artistText)
{
    static const QRegularExpression separators(QStringLiteral(",|&| x | feat\\.? | ft\\.? "),
                                               QRegularExpression::CaseInsensitiveOption);
    return artistText.split(separators).value(0).trimmed();
}

bool isShortListen(const ListenEvent &listen)
{
    if (listen.end || listen.ms >= 30000)
        return false;
    return listen.track.duration < 1 || double(listen.ms) < double(listen.track.duration) * 500.0;
}

double listenWeight(const ListenEvent &listen, const QDateTime &now)
{
    const qint64 wholeHours = std::max<qint64>(0, listen.at.secsTo(now) / 3600);
    const double age = double(wholeHours) / 24.0 / 14.0;
    double decay = std::pow(0.5, age);

    const int listenHour = listen.at.toLocalTime().time().hour();
    const int nowHour = now.toLocalTime().time().hour();
    const int distance = std::abs(listenHour - nowHour);
    if (std::min(distance, 24 - distance) <= 2)
        decay *= 1.25;

    const double factor = listen.end ? 1.5 : (isShortListen(listen) ? -0.6 : 1.0);
    return decay * factor;
}

} // namespace TasteModel

namespace {

ArtistAffinity &entryFor(ArtistAffinityMap &map, const Track &track)
{
    const QString key = primaryArtistKey(track.artist);
    auto it = map.find(key);
    if (it == map.end())
        it = map.insert(key, ArtistAffinity{TasteModel::displayArtistName(track.artist), 0, QString()});
    return it.value();
}

} // namespace

ArtistAffinityMap artistAffinity(const QList<ListenEvent> &listens, const QList<Track> &likedSongs,
                                 const QDateTime &now, const QSet<QString> &hiddenSongKeys)
{
    ArtistAffinityMap map;
    for (const ListenEvent &listen : listens) {
        ArtistAffinity &entry = entryFor(map, listen.track);
        entry.score += TasteModel::listenWeight(listen, now);
        if (listen.track.source == QLatin1String("audius") && !listen.track.artistId.isEmpty())
            entry.audiusUserId = listen.track.artistId;
    }
    const qsizetype liked = std::min<qsizetype>(likedSongs.size(), TasteModel::LikedSongsCounted);
    for (qsizetype i = 0; i < liked; ++i) {
        const Track &song = likedSongs[i];
        ArtistAffinity &entry = entryFor(map, song);
        entry.score += song.source == QLatin1String("spotify") ? 1.0 : 2.0;
        if (song.source == QLatin1String("audius") && !song.artistId.isEmpty())
            entry.audiusUserId = song.artistId;
    }
    for (const QString &hidden : hiddenSongKeys) {
        const QString artistKey = hidden.mid(hidden.lastIndexOf(u'|') + 1);
        if (artistKey.isEmpty())
            continue;
        auto it = map.find(artistKey);
        if (it == map.end())
            it = map.insert(artistKey, ArtistAffinity{artistKey, 0, QString()});
        it->score -= 1.2;
    }
    return map;
}

QSet<QString> dislikedArtists(const ArtistAffinityMap &affinity)
{
    QSet<QString> disliked;
    for (auto it = affinity.cbegin(); it != affinity.cend(); ++it) {
        if (it->score <= -1.0)
            disliked.insert(it.key());
    }
    return disliked;
}

QSet<QString> skippedSongs(const QList<ListenEvent> &listens)
{
    QSet<QString> completed;
    QHash<QString, int> skips;
    for (const ListenEvent &listen : listens) {
        const QString key = songKey(listen.track);
        if (listen.end)
            completed.insert(key);
        else if (TasteModel::isShortListen(listen))
            ++skips[key];
    }
    QSet<QString> skipped;
    for (auto it = skips.cbegin(); it != skips.cend(); ++it) {
        if (it.value() >= 2 && !completed.contains(it.key()))
            skipped.insert(it.key());
    }
    return skipped;
}

QStringList genreAffinity(const QList<ListenEvent> &listens)
{
    QHash<QString, double> totals;
    QStringList order; // first-seen order keeps equal totals stable
    for (const ListenEvent &listen : listens) {
        const QString genre = listen.track.genre.trimmed();
        if (genre.isEmpty())
            continue;
        if (!totals.contains(genre))
            order.append(genre);
        totals[genre] += listen.end ? 1.5 : (TasteModel::isShortListen(listen) ? -0.5 : 1.0);
    }
    QStringList genres;
    for (const QString &genre : std::as_const(order)) {
        if (totals.value(genre) > 0)
            genres.append(genre);
    }
    std::stable_sort(genres.begin(), genres.end(),
                     [&totals](const QString &a, const QString &b) { return totals.value(a) > totals.value(b); });
    return genres;
}

QList<ArtistAffinity> topArtists(const QList<ListenEvent> &listens, const QList<Track> &likedSongs,
                                 const QDateTime &now, const QSet<QString> &hiddenSongKeys)
{
    const ArtistAffinityMap map = artistAffinity(listens, likedSongs, now, hiddenSongKeys);
    QList<ArtistAffinity> top;
    for (const ArtistAffinity &entry : map) {
        if (entry.score > 0.2)
            top.append(entry);
    }
    std::sort(top.begin(), top.end(), [](const ArtistAffinity &a, const ArtistAffinity &b) {
        return a.score != b.score ? a.score > b.score : a.name < b.name;
    });
    if (top.size() > TasteModel::TopArtistCount)
        top.resize(TasteModel::TopArtistCount);
    return top;
}
