/*
 * Answers chart feeds, album lookups and cover pictures from one catch-all route. dispatch picks
 * the country out of the path, takes that country's songs or albums from the test's own lists or
 * from the generated defaults, and hands them to the builder for the matching JSON shape. The
 * defaults are computed afresh on each call from the country's position in
 * ChartFeeds::countries(), so nothing has to be set up first. Lookups search the same albums,
 * which keeps feed ids and lookup ids in step.
 */
#include "support/fakes/charts/fake_apple_feeds.h"
#include "support/fakes/pictures/fake_pictures.h"

#include "services/charts/chart_feeds.h"

#include <QBuffer>
#include <QColor>
#include <QCryptographicHash>
#include <QDate>
#include <QImage>
#include <QUrlQuery>

#include <boost/json.hpp>

namespace {

// The generators index these three tables modulo 10, so each must keep ten entries.
const char *const Adjectives[] = {"Golden", "Paper", "Midnight", "Velvet", "Neon", "Silver", "Quiet", "Electric", "Wild", "Lonely"};
const char *const Nouns[] = {"Hearts", "Moon", "Drive", "Rain", "Skyline", "Fever", "Echoes", "Summer", "Tides", "Lights"};
const char *const Artists[] = {"Nova Reyes", "The Lanterns", "Kiro", "Amaya Sol", "Blue Harbour",
                               "Dex Monroe", "Lumen", "Saffron Keys", "Otto Vance", "Juniper"};

std::string str(const QString &text)
{
    return text.toStdString();
}

QByteArray jsonBytes(const boost::json::value &value)
{
    return QByteArray::fromStdString(boost::json::serialize(value));
}

boost::json::object label(const QString &text)
{
    return {{"label", str(text)}};
}

// The position serves two ends: it seeds the default songs and albums, and -1 marks a code that is
// not in the list. Reordering ChartFeeds::countries() therefore changes which defaults a country
// gets.
int countryIndex(const QString &code)
{
    const auto &countries = ChartFeeds::countries();
    for (qsizetype i = 0; i < countries.size(); ++i) {
        if (countries.at(i).code == code)
            return int(i);
    }
    return -1;
}

} // namespace

FakeAppleFeeds::FakeAppleFeeds(QObject *parent)
    : QObject(parent)
{
    m_server.routePrefix("GET", QStringLiteral("/"), [this](const FakeServer::Request &request) { return dispatch(request); });
}

FakeAppleFeeds::~FakeAppleFeeds() = default;

void FakeAppleFeeds::exportEnvironment() const
{
    // Both variables can share one address because the RSS v2 paths start with "/api/" while the
    // legacy ones start with the country code.
    qputenv(rssVariable().toLatin1().constData(), baseUrl().toEncoded());
    qputenv(itunesVariable().toLatin1().constData(), baseUrl().toEncoded());
}

QString FakeAppleFeeds::songsPath(const QString &country)
{
    return QStringLiteral("/api/v2/%1/music/most-played/50/songs.json").arg(country);
}

QString FakeAppleFeeds::albumsPath(const QString &country)
{
    return QStringLiteral("/api/v2/%1/music/most-played/50/albums.json").arg(country);
}

QString FakeAppleFeeds::legacySongsPath(const QString &country)
{
    return QStringLiteral("/%1/rss/topsongs/limit=50/json").arg(country);
}

QString FakeAppleFeeds::legacyAlbumsPath(const QString &country)
{
    return QStringLiteral("/%1/rss/topalbums/limit=50/json").arg(country);
}

QList<FakeAppleSong> FakeAppleFeeds::defaultSongs(int countryIndex)
{
    // Neighbouring countries share songs, as real charts do, so the Mix has duplicates to drop.
    QList<FakeAppleSong> songs;
    // The tens digit of i picks the noun and the units digit the adjective, so all 50 pairs
    // differ. For country 1, i = 23 gives adjective 3 and noun 2 + 1 = 3: "Velvet Rain" by Lumen,
    // id 1500000033. Country 0 has the same song at i = 33. Neighbours share four of their five
    // nouns, hence 40 songs.
    for (int i = 0; i < 50; ++i) {
        const int adjective = i % 10;
        const int noun = (i / 10 + countryIndex) % 10;
        FakeAppleSong song;
        // The id is built from the word pair alone, without the country, so a song shared by two
        // countries carries the same id in both.
        song.id = QString::number(1500000000 + adjective * 10 + noun);
        song.name = QStringLiteral("%1 %2").arg(QLatin1String(Adjectives[adjective]), QLatin1String(Nouns[noun]));
        song.artist = QLatin1String(Artists[(adjective + noun) % 10]);
        songs.append(song);
    }
    return songs;
}

QList<FakeAppleAlbum> FakeAppleFeeds::defaultAlbums(int countryIndex)
{
    // Dates are relative to the day of the call. The fresh albums go back at most 20 days (i =
    // 10), while i = 3, 7 and 11 go back 43, 47 and 51, so both sides of the three-week limit are
    // covered on whatever day a test runs.
    const QDate today = QDate::currentDate();
    QList<FakeAppleAlbum> albums;
    for (int i = 0; i < 12; ++i) {
        const int noun = (i + countryIndex * 3) % 10;
        FakeAppleAlbum album;
        // Here the country is part of the id, so default albums are not shared between countries.
        // Country 2 with i = 4 gives 1700000204, "Midnight Hearts - EP" by Blue Harbour, released
        // 8 days ago.
        album.id = QString::number(1700000000 + countryIndex * 100 + i);
        const QString suffix = i % 3 == 1 ? QStringLiteral(" - EP") : i % 3 == 2 ? QStringLiteral(" - Single") : QString();
        album.name = QStringLiteral("%1 %2").arg(QLatin1String(Adjectives[(i * 3) % 10]), QLatin1String(Nouns[noun])) + suffix;
        album.artist = QLatin1String(Artists[(i + noun) % 10]);
        // Most are fresh; every fourth is older than the three weeks a drop may be.
        album.releaseDate = today.addDays(i % 4 == 3 ? -40 - i : -(i * 2)).toString(Qt::ISODate);
        for (int t = 0; t < 5; ++t) {
            FakeAppleAlbumTrack track;
            // Two extra digits leave room for the track, so ids stay distinct across albums. Album
            // 1700000204 has tracks 170000020400 to 170000020404, which need 64 bits.
            track.trackId = album.id.toLongLong() * 100 + t;
            track.name = QStringLiteral("%1 (part %2)").arg(QLatin1String(Nouns[(noun + t) % 10])).arg(t + 1);
            track.disc = 1;
            track.number = t + 1;
            track.durationMs = 150000 + t * 12345;
            album.tracks.append(track);
        }
        albums.append(album);
    }
    return albums;
}

QList<FakeAppleSong> FakeAppleFeeds::songsOf(const QString &country) const
{
    // Testing contains() rather than an empty value lets a test set an empty list and get an empty
    // chart instead of the defaults. A country that is neither set nor known gives an empty list.
    if (m_songs.contains(country))
        return m_songs.value(country);
    const int index = countryIndex(country);
    return index < 0 ? QList<FakeAppleSong>() : defaultSongs(index);
}

QList<FakeAppleAlbum> FakeAppleFeeds::albumsOf(const QString &country) const
{
    // Same precedence as songsOf: a list set by the test, even an empty one, replaces the defaults
    // entirely.
    if (m_albums.contains(country))
        return m_albums.value(country);
    const int index = countryIndex(country);
    return index < 0 ? QList<FakeAppleAlbum>() : defaultAlbums(index);
}

// The choice depends on the id alone, so a song or album keeps its cover name in each answer:
// 1500000033 is divisible by 3 and gets "100x99bb.jpg", 1500000034 gets "100x100bb.jpg". An id
// that is not a number converts to 0 and so counts as divisible.
QString FakeAppleFeeds::coverArtwork(const QString &id) const
{
    // Covers that are not quite square are named for their real size, such as "100x99bb.jpg".
    return artwork(id, id.toLongLong() % 3 == 0 ? QStringLiteral("100x99bb") : QStringLiteral("100x100bb"));
}

QString FakeAppleFeeds::artwork(const QString &id, const QString &size) const
{
    // "100x100bb" becomes "100x100bb.jpg"; the legacy feeds name their own ending.
    const QString file = size.contains(QLatin1Char('.')) ? size : size + QStringLiteral(".jpg");
    return m_server.url(QStringLiteral("/img/%1/%2").arg(id, file)).toString();
}

QString FakeAppleFeeds::albumUrl(const QString &country, const FakeAppleAlbum &album)
{
    // Only spaces are replaced, so "Midnight Hearts - EP" becomes "midnight-hearts---ep". The id
    // stays the last path part.
    QString slug = album.name.toLower();
    slug.replace(QLatin1Char(' '), QLatin1Char('-'));
    return QStringLiteral("https://music.apple.com/%1/album/%2/%3").arg(country, slug, album.id);
}

QByteArray FakeAppleFeeds::songsFeed(const QList<FakeAppleSong> &songs) const
{
    boost::json::array results;
    for (const FakeAppleSong &song : songs) {
        results.push_back({{"artistName", str(song.artist)},
                           {"id", str(song.id)},
                           {"name", str(song.name)},
                           {"kind", "songs"},
                           {"artworkUrl100", str(coverArtwork(song.id))}});
    }
    return jsonBytes(boost::json::object{{"feed", {{"title", "Top Songs"}, {"results", std::move(results)}}}});
}

// The legacy shape wraps its texts in "label" objects and puts the bare id under "attributes". The
// song address uses "us" for every country, since no country is passed in.
QByteArray FakeAppleFeeds::legacySongsFeed(const QList<FakeAppleSong> &songs) const
{
    boost::json::array entries;
    for (const FakeAppleSong &song : songs) {
        entries.push_back({{"im:name", label(song.name)},
                           {"im:artist", label(song.artist)},
                           {"im:image", boost::json::array{label(artwork(song.id, QStringLiteral("55x55bb.png"))),
                                                           label(artwork(song.id, QStringLiteral("170x170bb.png")))}},
                           {"id", {{"label", str(QStringLiteral("https://music.apple.com/us/song/") + song.id)},
                                   {"attributes", {{"im:id", str(song.id)}}}}}});
    }
    return jsonBytes(boost::json::object{{"feed", {{"entry", std::move(entries)}}}});
}

QByteArray FakeAppleFeeds::albumsFeed(const QString &country, const QList<FakeAppleAlbum> &albums) const
{
    boost::json::array results;
    for (const FakeAppleAlbum &album : albums) {
        results.push_back({{"artistName", str(album.artist)},
                           {"id", str(album.id)},
                           {"name", str(album.name)},
                           {"releaseDate", str(album.releaseDate)},
                           {"kind", "albums"},
                           {"artworkUrl100", str(coverArtwork(album.id))},
                           {"url", str(albumUrl(country, album))}});
    }
    return jsonBytes(boost::json::object{{"feed", {{"title", "Top Albums"}, {"results", std::move(results)}}}});
}

// The plain date is extended to a full timestamp with a fixed offset, so "2026-01-05" is sent as
// "2026-01-05T00:00:00-07:00".
QByteArray FakeAppleFeeds::legacyAlbumsFeed(const QString &country, const QList<FakeAppleAlbum> &albums) const
{
    boost::json::array entries;
    for (const FakeAppleAlbum &album : albums) {
        entries.push_back({{"im:name", label(album.name)},
                           {"im:artist", label(album.artist)},
                           {"im:image", boost::json::array{label(artwork(album.id, QStringLiteral("55x55bb.png"))),
                                                           label(artwork(album.id, QStringLiteral("170x170bb.png")))}},
                           {"im:releaseDate", label(album.releaseDate + QStringLiteral("T00:00:00-07:00"))},
                           {"id", {{"label", str(albumUrl(country, album))}, {"attributes", {{"im:id", str(album.id)}}}}}});
    }
    return jsonBytes(boost::json::object{{"feed", {{"entry", std::move(entries)}}}});
}

QByteArray FakeAppleFeeds::lookup(const QString &albumId) const
{
    boost::json::array results;
    for (const ChartCountry &country : ChartFeeds::countries()) {
        for (const FakeAppleAlbum &album : albumsOf(country.code)) {
            // The first match wins. A test may set the same album for several countries, and
            // without the check on results its collection and tracks would be listed once per
            // country.
            if (album.id != albumId || !results.empty())
                continue;
            // The collection entry goes in ahead of its tracks and is counted with them: a default
            // album with five tracks gives a "resultCount" of 6. An id that matches nothing gives
            // 0 and an empty list.
            results.push_back({{"wrapperType", "collection"}, {"collectionId", album.id.toLongLong()},
                               {"collectionName", str(album.name)}, {"artistName", str(album.artist)}});
            for (const FakeAppleAlbumTrack &track : album.tracks) {
                boost::json::object song{{"wrapperType", "track"},
                                         {"kind", "song"},
                                         {"trackId", track.trackId},
                                         {"trackName", str(track.name)},
                                         {"artistName", str(album.artist)},
                                         {"artworkUrl100", str(coverArtwork(album.id))},
                                         {"trackTimeMillis", track.durationMs},
                                         {"primaryGenreName", "Pop"}};
                if (track.disc > 0)
                    song["discNumber"] = track.disc;
                if (track.number > 0)
                    song["trackNumber"] = track.number;
                results.push_back(std::move(song));
            }
        }
    }
    // The size must be read before the next statement moves results away.
    const qint64 count = qint64(results.size());
    return jsonBytes(boost::json::object{{"resultCount", count}, {"results", std::move(results)}});
}

FakeServer::Response FakeAppleFeeds::dispatch(const FakeServer::Request &request)
{
    const QStringList segments = request.path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // Lookups and pictures are handled before the country is worked out, because "lookup" or "img"
    // would otherwise be taken for a country code and end in 404.
    if (request.path == QLatin1String("/lookup"))
        return FakeServer::Response::json(lookup(request.queryItem(QStringLiteral("id"))));
    // The id selects the picture and the side is 100 whatever size the file name states.
    if (segments.size() == 3 && segments[0] == QLatin1String("img"))
        return FakePictures::square(segments[1], 100);
    // "/api/v2/us/..." has its country at index 2, "/us/rss/..." at index 0. value() yields an
    // empty string on a path that is too short, where operator[] would be out of bounds.
    const QString country = segments.value(segments.value(0) == QLatin1String("api") ? 2 : 0);
    // A code that is not in ChartFeeds::countries() is still served once a test has set songs or
    // albums for it. If it set just one of the two, the other feed answers with an empty list.
    if (countryIndex(country) < 0 && !m_songs.contains(country) && !m_albums.contains(country))
        return FakeServer::Response::json(QByteArrayLiteral("{\"error\":\"no such storefront\"}"), 404);
    // The whole path is compared, so a different limit or a further path part falls through to the
    // last 404.
    if (request.path == songsPath(country))
        return FakeServer::Response::json(songsFeed(songsOf(country)));
    if (request.path == albumsPath(country))
        return FakeServer::Response::json(albumsFeed(country, albumsOf(country)));
    if (request.path == legacySongsPath(country))
        return FakeServer::Response::json(legacySongsFeed(songsOf(country)));
    if (request.path == legacyAlbumsPath(country))
        return FakeServer::Response::json(legacyAlbumsFeed(country, albumsOf(country)));
    return FakeServer::Response::json(QByteArrayLiteral("{\"error\":\"not found\"}"), 404);
}
