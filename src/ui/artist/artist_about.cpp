/*
 * Gathers what the artist page says about an artist into plain values for display. build() picks
 * the biography and its link, then adds chips for the figures that exist, and closes with one
 * drawn from the listening history. chipMaps() turns the finished chips into variant maps.
 */
#include "ui/artist/artist_about.h"

#include "core/records/song_keys.h"
#include "services/metadata/metadata_endpoints.h"
#include "ui/kit/text/text_formats.h"

#include <QHash>
#include <QUrl>
#include <QVariantMap>

namespace {

// The user's listens of the artist: how many, and the title of the song heard most (the first
// heard of equals).
struct OwnPlays {
    int count = 0;
    QString mostPlayedTitle;
};

OwnPlays ownPlaysOf(const QString &artistName, const QList<ListenEvent> &history)
{
    // Both sides are compared by primary artist key, not by the raw name, so the history must go
    // through the same function.
    const QString artistKey = primaryArtistKey(artistName);
    OwnPlays plays;
    QHash<QString, int> perSong;
    // QHash has no dependable iteration order, so this list keeps the songs in the order the
    // history first names them.
    QList<QString> order;
    QHash<QString, QString> titles;
    for (const ListenEvent &event : history) {
        if (primaryArtistKey(event.track.artist) != artistKey)
            continue;
        ++plays.count;
        const QString key = songKey(event.track);
        if (!perSong.contains(key)) {
            order.append(key);
            // The first event's title stands for the song; later events with the same key only
            // raise its count.
            titles.insert(key, event.track.title);
        }
        ++perSong[key];
    }
    int best = 0;
    for (const QString &key : std::as_const(order)) {
        // Strictly greater, so a tie keeps the earlier song: for A, B, B, A both reach 2 and A
        // stays.
        if (perSong.value(key) > best) {
            best = perSong.value(key);
            plays.mostPlayedTitle = titles.value(key);
        }
    }
    return plays;
}

// The page a summary names opens in the user's browser: only a web page of the encyclopedia the
// app reads, never another site or scheme.
QString encyclopediaPage(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return QString();
    // The whole host must match, so another subdomain is refused too. The empty check stands apart
    // because two empty hosts would compare equal.
    if (url.host().isEmpty() || url.host().compare(MetadataEndpoints::wikipedia().host(), Qt::CaseInsensitive) != 0)
        return QString();
    return address;
}

} // namespace

ArtistAbout ArtistAbout::build(const Artist &artist, const std::optional<ArtistSummary> &summary,
                               const QList<ListenEvent> &history)
{
    ArtistAbout about;
    if (!artist.bio.isEmpty()) {
        about.bio = artist.bio;
    } else if (summary) {
        about.bio = summary->extract;
        // A refused address leaves this empty while the summary's text is still used.
        about.wikiAddress = encyclopediaPage(summary->pageUrl);
    }

    if (artist.followers > 0)
        about.chips.append({QStringLiteral("people"), TextFormats::abbreviatedCount(artist.followers), QStringLiteral("followers")});
    if (artist.trackCount > 0)
        about.chips.append({QStringLiteral("music-note"), QString::number(artist.trackCount), QStringLiteral("songs")});
    if (!artist.location.isEmpty()) {
        // For a Spotify artist this field is shown as genres, for others as a place.
        if (artist.source == QLatin1String("spotify"))
            about.chips.append({QStringLiteral("tag"), artist.location, QStringLiteral("genres"), true});
        else
            about.chips.append({QStringLiteral("place"), artist.location, QStringLiteral("based in"), true});
    }
    const OwnPlays plays = ownPlaysOf(artist.name, history);
    if (plays.count >= 1) {
        about.chips.append({QStringLiteral("headphones"),
                            QString::number(plays.count) + (plays.count == 1 ? QStringLiteral(" play") : QStringLiteral(" plays")),
                            QStringLiteral("by you · most: ") + plays.mostPlayedTitle});
    } else {
        about.chips.append({QStringLiteral("headphones"), QStringLiteral("Not yet"), QStringLiteral("by you, on this computer"), true});
    }
    return about;
}

QVariantList ArtistAbout::chipMaps() const
{
    QVariantList maps;
    for (const Chip &chip : chips) {
        maps.append(QVariantMap{{QStringLiteral("icon"), chip.icon},
                                {QStringLiteral("value"), chip.value},
                                {QStringLiteral("label"), chip.label},
                                {QStringLiteral("compact"), chip.compact}});
    }
    return maps;
}
