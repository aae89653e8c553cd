#pragma once

#include "core/records/artist.h"
#include "core/records/collection.h"
#include "core/records/track.h"
#include "services/audius/similar_artist.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The artist page's rules, worked out here so its views only place what they are told and the
// rules can be checked without a window: which shelf a release goes on and which is the latest,
// the texts of the header, the tiles and the cards, how the top songs and the top row are laid out
// by the page's width, and how "Shuffle" orders the songs.
class ArtistRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // The releases by shelf, each in the loader's order, and the one the "Latest release" card shows.
    struct Shelves {
        QList<Collection> albums;
        QList<Collection> singles;
        QList<Collection> playlists;
        std::optional<Collection> latest;
    };

    // How the top songs and the latest release share the page's width.
    enum class TopRow { None, GridOnly, CardOnly, Side, Stacked };

    explicit ArtistRules(QObject *parent = nullptr);

    // "playlist" (not an album), "single" (albumType single) or "album" (everything else).
    static QString releaseKind(const Collection &release);
    // A release the source lists twice (same source and id) shows on one shelf only, where it came first.
    static Shelves sortReleases(const QList<Collection> &releases);
    // The "Fans also like" shelf names each artist once: by source and id, or by name without an id.
    static QList<SimilarArtist> distinctSuggestions(const QList<SimilarArtist> &suggestions);

    // An ISO date ("2024-03-05", or with a time) as "5 Mar 2024"; anything else unchanged.
    static QString formatReleaseDate(const QString &text);
    // The card's label: the date upper-cased, or "NEW" without one.
    static QString latestReleaseLabel(const Collection &release);
    // "Playlist", "Single" (under 4 songs), "EP" or "Album".
    static QString releaseTypeText(const Collection &release);
    static QString latestReleaseSubtitle(const Collection &release);
    static QString releaseCardSubtitle(const Collection &release);

    // The header's stats line, in order: followers, location (a Spotify artist's genres), songs.
    static QStringList headerStats(const Artist &artist);
    static QString topSongSubtitle(const Track &track);
    // The header's shade: the accent mixed 62 % toward the page's near-black.
    static QColor shadeOf(const QColor &accent);

    static int topSongColumnsFor(double width) { return width > 760 ? 2 : 1; }
    static int topSongsShown(int count, int columns) { return qMax(0, qMin(count, 5 * columns)); }
    static int topSongRows(int count, int columns);
    // Positions [first, last) in the whole list of column `column` (from 0), top to bottom.
    static std::pair<int, int> topSongColumnRange(int count, int columns, int column);
    static TopRow topRowOf(double width, bool hasSongs, bool hasLatest);
    static double latestCardWidth(TopRow row);

    // A copy in a uniformly shuffled order (swaps from the last position down to the second, each
    // with a random earlier-or-same position).
    static QList<Track> shuffled(QList<Track> tracks, QRandomGenerator &random);

    // The QML edge.
    Q_INVOKABLE QString formatDate(const QString &text) const { return formatReleaseDate(text); }
    Q_INVOKABLE QString latestLabel(const Collection &release) const { return latestReleaseLabel(release); }
    Q_INVOKABLE QString latestSubtitle(const Collection &release) const { return latestReleaseSubtitle(release); }
    Q_INVOKABLE QString releaseSubtitle(const Collection &release) const { return releaseCardSubtitle(release); }
    Q_INVOKABLE QString songSubtitle(const Track &track) const { return topSongSubtitle(track); }
    Q_INVOKABLE QColor shade(const QColor &accent) const { return shadeOf(accent); }
    Q_INVOKABLE int topSongColumns(double width) const { return topSongColumnsFor(width); }
    Q_INVOKABLE int shownSongs(int count, int columns) const { return topSongsShown(count, columns); }
    // [first, last) of the column.
    Q_INVOKABLE QVariantList columnRange(int count, int columns, int column) const;
    // {mode: "none", "grid", "card", "side" or "stacked", cardWidth}.
    Q_INVOKABLE QVariantMap topRow(double width, bool hasSongs, bool hasLatest) const;
    // The release as the cover of a card: a song with the release's id, name, artist and art.
    Q_INVOKABLE Track coverTrackOf(const Collection &release) const;
};
