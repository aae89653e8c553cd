/*
 * Pure functions over records, counts and widths: nothing is stored between calls, and even the
 * random generator for shuffling is passed in. Releases are sorted onto shelves by `releaseKind`,
 * and the latest one is picked from the same pass. The grid of top songs rests on one chain, from
 * the number shown to the rows and then to each column's range, so a change to the first moves the
 * others. The members at the end repackage results as lists and maps that QML can read.
 */
#include "ui/artist/artist_rules.h"

#include "ui/kit/text/text_formats.h"

#include <QDate>
#include <QDateTime>
#include <QSet>

#include <algorithm>
#include <cmath>

ArtistRules::ArtistRules(QObject *parent)
    : QObject(parent)
{
}

QString ArtistRules::releaseKind(const Collection &release)
{
    // Tested before `albumType`, so a release that is not an album is a playlist whatever its type
    // says.
    if (!release.isAlbum)
        return QStringLiteral("playlist");
    if (release.albumType == QLatin1String("single"))
        return QStringLiteral("single");
    return QStringLiteral("album");
}

ArtistRules::Shelves ArtistRules::sortReleases(const QList<Collection> &releases)
{
    Shelves shelves;
    QSet<QString> shelved;
    for (const Collection &release : releases) {
        // The source is part of the key because two services may use the same id for different
        // releases.
        const QString key = release.source + QLatin1Char(':') + release.id;
        if (shelved.contains(key))
            continue;
        shelved.insert(key);
        const QString kind = releaseKind(release);
        if (kind == QLatin1String("album"))
            shelves.albums.append(release);
        else if (kind == QLatin1String("single"))
            shelves.singles.append(release);
        else
            shelves.playlists.append(release);
    }
    // Newest first by the date's text (the year's without a date); the first of equals stays first.
    QList<Collection> dated = shelves.albums + shelves.singles;
    // Text order equals date order as long as the dates are written year first. A full date beats
    // its bare year, being longer with the same start: "2024-03-05" comes before "2024", and
    // "2024" before "2023-12-01".
    const auto sortKey = [](const Collection &release) { return release.date.isEmpty() ? release.year : release.date; };
    // Stable, so among equal dates albums win over singles, as they were put first in `dated`.
    std::stable_sort(dated.begin(), dated.end(),
                     [&](const Collection &a, const Collection &b) { return sortKey(a) > sortKey(b); });
    if (!dated.isEmpty())
        shelves.latest = dated.first();
    else if (!shelves.playlists.isEmpty())
        shelves.latest = shelves.playlists.first();
    return shelves;
}

QList<SimilarArtist> ArtistRules::distinctSuggestions(const QList<SimilarArtist> &suggestions)
{
    QList<SimilarArtist> distinct;
    QSet<QString> seen;
    for (const SimilarArtist &suggestion : suggestions) {
        // Without an id, case and outer spaces don't matter: " Moon " and "moon" both give
        // "name:moon". The prefix keeps these keys apart from those made of source and id.
        const QString key = suggestion.id.isEmpty() ? QStringLiteral("name:") + suggestion.name.trimmed().toLower()
                                                    : suggestion.source + QLatin1Char(':') + suggestion.id;
        // A suggestion with a blank name is dropped even if it has an id, and its key is not
        // remembered, so a later one with the same id and a name still gets in.
        if (suggestion.name.trimmed().isEmpty() || seen.contains(key))
            continue;
        seen.insert(key);
        distinct.append(suggestion);
    }
    return distinct;
}

QString ArtistRules::formatReleaseDate(const QString &text)
{
    // A full ISO date has ten characters; a bare "2024" or "2024-03" is shorter and is shown as it
    // is.
    if (text.size() < 10)
        return text;
    QDate date = QDate::fromString(text, Qt::ISODate);
    // The parse with a time is tried only when the plain one gives no valid date.
    if (!date.isValid())
        date = QDateTime::fromString(text, Qt::ISODateWithMs).date();
    if (!date.isValid())
        return text;
    // Fixed English names, so the text does not change with the system's language. `month()` runs
    // from 1 to 12 for a valid date, hence the minus one below.
    static const char *const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return QStringLiteral("%1 %2 %3")
        .arg(date.day())
        .arg(QLatin1String(months[date.month() - 1]))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

QString ArtistRules::latestReleaseLabel(const Collection &release)
{
    const QString date = formatReleaseDate(release.date.isEmpty() ? release.year : release.date);
    // A release with only a year gets that as its label, since short text passes through
    // unchanged; "NEW" is left for one with neither date nor year.
    return date.isEmpty() ? QStringLiteral("NEW") : date.toUpper();
}

QString ArtistRules::releaseTypeText(const Collection &release)
{
    if (!release.isAlbum)
        return QStringLiteral("Playlist");
    if (release.albumType == QLatin1String("single"))
        return release.trackCount < 4 ? QStringLiteral("Single") : QStringLiteral("EP");
    return QStringLiteral("Album");
}

QString ArtistRules::latestReleaseSubtitle(const Collection &release)
{
    QString subtitle = releaseTypeText(release);
    // A count of 0 is left out, so the card shows the type alone.
    if (release.trackCount >= 1) {
        subtitle += QStringLiteral("  ·  ") + QString::number(release.trackCount)
            + (release.trackCount == 1 ? QStringLiteral(" song") : QStringLiteral(" songs"));
    }
    return subtitle;
}

QString ArtistRules::releaseCardSubtitle(const Collection &release)
{
    if (!release.isAlbum) {
        QString subtitle = QStringLiteral("Playlist · ") + QString::number(release.trackCount) + QStringLiteral(" songs");
        if (release.source == QLatin1String("spotify") && !release.artist.isEmpty())
            subtitle += QStringLiteral(" · ") + release.artist;
        return subtitle;
    }
    QString subtitle = QStringLiteral("Album");
    if (!release.year.isEmpty())
        subtitle += QStringLiteral(" · ") + release.year;
    if (release.trackCount >= 1)
        subtitle += QStringLiteral(" · ") + QString::number(release.trackCount) + QStringLiteral(" songs");
    return subtitle;
}

QStringList ArtistRules::headerStats(const Artist &artist)
{
    // Values that are zero or empty are skipped, so the header's separators never stand around a
    // gap. An artist with none of them gives an empty list.
    QStringList stats;
    if (artist.followers > 0)
        stats.append(TextFormats::abbreviatedCount(artist.followers) + QStringLiteral(" followers"));
    if (!artist.location.isEmpty())
        stats.append(artist.location);
    if (artist.trackCount > 0)
        stats.append(QString::number(artist.trackCount) + QStringLiteral(" songs"));
    return stats;
}

QString ArtistRules::topSongSubtitle(const Track &track)
{
    // The first one known wins: plays, then genre, then the artist's name.
    if (track.plays >= 1)
        return TextFormats::abbreviatedCount(track.plays) + QStringLiteral(" plays");
    if (!track.genre.isEmpty())
        return track.genre;
    return track.artist;
}

QColor ArtistRules::shadeOf(const QColor &accent)
{
    const QColor colour = accent.isValid() ? accent.toRgb() : QColor(0xE2, 0xAB, 0x56);
    // Moves each channel 62 % of the way to its dark counterpart, on a scale of 0 to 1. The
    // fallback's red of 226 becomes 226 + (21 - 226) * 0.62, about 99.
    const auto mix = [](double from, double to) { return from + (to - from) * 0.62; };
    return QColor::fromRgbF(float(mix(colour.redF(), 21 / 255.0)), float(mix(colour.greenF(), 17 / 255.0)),
                            float(mix(colour.blueF(), 26 / 255.0)));
}

int ArtistRules::topSongRows(int count, int columns)
{
    const int shown = topSongsShown(count, columns);
    // Guards the division below against zero columns.
    if (columns <= 0)
        return 0;
    // Rounds up, so a last row that is partly filled still counts: 7 songs in 2 columns give (7 +
    // 1) / 2 = 4 rows.
    return (shown + columns - 1) / columns;
}

std::pair<int, int> ArtistRules::topSongColumnRange(int count, int columns, int column)
{
    const int shown = topSongsShown(count, columns);
    const int rows = topSongRows(count, columns);
    // Columns fill from top to bottom, and both ends are capped at the songs shown. With 7 songs
    // in 2 columns of 4 rows, column 0 is [0, 4) and column 1 is [4, 7). One song in 2 columns
    // leaves column 1 as the empty range [1, 1).
    const int first = qMin(shown, column * rows);
    return {first, qMin(shown, first + rows)};
}

ArtistRules::TopRow ArtistRules::topRowOf(double width, bool hasSongs, bool hasLatest)
{
    if (!hasSongs && !hasLatest)
        return TopRow::None;
    if (!hasSongs)
        return TopRow::CardOnly;
    if (!hasLatest)
        return TopRow::GridOnly;
    // The width matters only when both parts are there; at exactly 980 they are still stacked.
    return width > 980 ? TopRow::Side : TopRow::Stacked;
}

double ArtistRules::latestCardWidth(TopRow row)
{
    switch (row) {
    case TopRow::CardOnly:
        return 380;
    case TopRow::Side:
        return 340;
    case TopRow::Stacked:
        return 400;
    // Layouts without the card get width 0. They are named instead of using `default`, so
    // compilers can warn when a new layout is missing here.
    case TopRow::None:
    case TopRow::GridOnly:
        break;
    }
    return 0;
}

QList<Track> ArtistRules::shuffled(QList<Track> tracks, QRandomGenerator &random)
{
    // `qsizetype` is signed, so an empty list starts at -1 and the loop does not run.
    for (qsizetype i = tracks.size() - 1; i >= 1; --i) {
        // `bounded` excludes its upper limit, so the + 1 lets a song stay where it is; without it
        // the orders would not be equally likely.
        const qsizetype j = qsizetype(random.bounded(quint64(i) + 1));
        tracks.swapItemsAt(i, j);
    }
    return tracks;
}

QVariantList ArtistRules::columnRange(int count, int columns, int column) const
{
    const auto [first, last] = topSongColumnRange(count, columns, column);
    return {first, last};
}

QVariantMap ArtistRules::topRow(double width, bool hasSongs, bool hasLatest) const
{
    const TopRow row = topRowOf(width, hasSongs, hasLatest);
    // Indexed by the enum's value, so the names must stay in the order in which `TopRow` declares
    // its layouts.
    static const char *const modes[] = {"none", "grid", "card", "side", "stacked"};
    return {{QStringLiteral("mode"), QLatin1String(modes[int(row)])}, {QStringLiteral("cardWidth"), latestCardWidth(row)}};
}

Track ArtistRules::coverTrackOf(const Collection &release) const
{
    Track track;
    track.id = release.id;
    track.title = release.name;
    track.artist = release.artist;
    track.artwork = release.artwork;
    track.artworkLarge = release.artworkLarge;
    track.source = QStringLiteral("audius");
    return track;
}
