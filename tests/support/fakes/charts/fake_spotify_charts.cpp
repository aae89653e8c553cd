/*
 * Serves one chart as JSON, plus a cover picture for each song in it. The song list starts as the
 * generated Top 50 and can be replaced; the route builds the body anew for each request from the
 * current songs and date. Cover addresses in that body point back to this server's "/image/"
 * route, so a client can follow them without leaving the fake.
 */
#include "support/fakes/charts/fake_spotify_charts.h"
#include "support/fakes/pictures/fake_pictures.h"

#include <QBuffer>
#include <QColor>
#include <QCryptographicHash>
#include <QImage>

#include <boost/json.hpp>

namespace {

const char *const Adjectives[] = {"Golden", "Paper", "Midnight", "Velvet", "Neon", "Silver", "Quiet", "Electric", "Wild", "Lonely"};
const char *const Nouns[] = {"Hearts", "Moon", "Drive", "Rain", "Skyline", "Fever", "Echoes", "Summer", "Tides", "Lights"};
const char *const Artists[] = {"Nova Reyes", "The Lanterns", "Kiro", "Amaya Sol", "Blue Harbour",
                               "Dex Monroe", "Lumen", "Saffron Keys", "Otto Vance", "Juniper"};

std::string str(const QString &text)
{
    return text.toStdString();
}

} // namespace

FakeSpotifyCharts::FakeSpotifyCharts(QObject *parent)
    : QObject(parent)
    , m_songs(defaultSongs())
{
    m_server.route("GET", QString::fromLatin1(Path), [this](const FakeServer::Request &) {
        return FakeServer::Response::json(chartBody());
    });
    m_server.routePrefix("GET", QStringLiteral("/image/"), [](const FakeServer::Request &request) {
        // A colour of its own for every cover; the size tag in the name picks 300 or 640 px.
        const int side = request.path.contains(QLatin1String("0000b273")) ? 640 : 300;
        // The last 12 characters are the track id of a default song, such as "4fake07track",
        // without the size tag before it. The 300 and 640 px covers of one song therefore get the
        // same name and differ in size alone.
        return FakePictures::square(request.path.section(QLatin1Char('/'), -1).right(12), side);
    });
}

FakeSpotifyCharts::~FakeSpotifyCharts() = default;

void FakeSpotifyCharts::exportEnvironment() const
{
    qputenv(environmentVariable().toLatin1().constData(), baseUrl().toEncoded());
}

QList<FakeSpotifyChartSong> FakeSpotifyCharts::defaultSongs()
{
    QList<FakeSpotifyChartSong> songs;
    for (int i = 0; i < 50; ++i) {
        const int adjective = i % 10;
        const int noun = (i / 10 + 7) % 10;
        FakeSpotifyChartSong song;
        // Padding to two digits keeps each id at 12 characters, the length the picture route cuts
        // off.
        song.trackId = QStringLiteral("4fake%1track").arg(i, 2, 10, QLatin1Char('0'));
        song.title = QStringLiteral("%1 %2").arg(QLatin1String(Adjectives[adjective]), QLatin1String(Nouns[noun]));
        song.artists = {QLatin1String(Artists[(adjective + noun) % 10])};
        // Some songs (i = 3, 10, 17, ...) get a second artist. The offset of 3 makes it differ
        // from the first: i = 17 has Dex Monroe and Otto Vance.
        if (i % 7 == 3)
            song.artists << QLatin1String(Artists[(adjective + noun + 3) % 10]);
        song.currentRank = i + 1;
        // New entries (i = 4, 13, ...) have previous rank 0. The others shift by -2 to +2 from the
        // current rank, held at 1 or above: i = 0 would give -1 and becomes 1.
        song.previousRank = i % 9 == 4 ? 0 : qMax(1, i + 1 + (i % 5) - 2);
        song.entryStatus = i % 9 == 4 ? QStringLiteral("NEW_ENTRY") : QStringLiteral("MOVED_UP");
        songs.append(song);
    }
    return songs;
}

QByteArray FakeSpotifyCharts::chartBody(const QList<FakeSpotifyChartSong> &songs, const QString &latestDate, const QString &imageBase)
{
    boost::json::array entries;
    for (const FakeSpotifyChartSong &song : songs) {
        boost::json::array artists;
        for (qsizetype a = 0; a < song.artists.size(); ++a) {
            // The artist address is derived from a hash of the name, so an artist who appears on
            // several songs has the same one each time.
            artists.push_back({{"name", str(song.artists.at(a))},
                               {"spotifyUri", str(QStringLiteral("spotify:artist:fakeartist%1").arg(qHash(song.artists.at(a)) % 100000))}});
        }
        boost::json::object metadata{
            {"trackName", str(song.title)},
            {"trackUri", str(QStringLiteral("spotify:track:") + song.trackId)},
            {"displayImageUri", str(imageBase + QStringLiteral("ab67616d00001e02") + song.trackId)},
            {"artists", std::move(artists)},
        };
        boost::json::object data{
            {"currentRank", song.currentRank},
            {"previousRank", song.previousRank},
            {"entryStatus", str(song.entryStatus)},
        };
        entries.push_back({{"chartEntryData", std::move(data)}, {"trackMetadata", std::move(metadata)}});
    }
    // Chart type and country are fixed; the date is the one dimension a caller can change.
    boost::json::object dimensions{{"chartType", "TOP_TRACK"}, {"country", "GLOBAL"}, {"latestDate", str(latestDate)}};
    boost::json::object view{
        {"displayChart", {{"chartMetadata", {{"dimensions", std::move(dimensions)}}}}},
        {"entries", std::move(entries)},
    };
    boost::json::object body{{"chartEntryViewResponses", boost::json::array{std::move(view)}}};
    return QByteArray::fromStdString(boost::json::serialize(body));
}
