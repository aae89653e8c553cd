#include "services/audius/audius_client.h"

#include "support/manual_clock.h"

#include "support/fakes/audius/fake_audius.h"
#include "support/queued_work.h"
#include "support/stall_server.h"
#include "support/task_probe.h"

#include <QImage>
#include <QTest>
#include <QUrlQuery>

#include <boost/json/parse.hpp>

#include <algorithm>
#include <memory>

namespace {

boost::json::object object(const char *json)
{
    return boost::json::parse(json).as_object();
}

// The keys of a logged query, in the order they were sent.
QStringList queryKeys(const FakeServer::Request &request)
{
    QStringList keys;
    for (const auto &[key, value] : QUrlQuery(request.query).queryItems())
        keys << key;
    return keys;
}

template<typename T>
std::shared_ptr<TaskProbe<T>> finish(QCoro::Task<T> task)
{
    auto probe = startProbe(std::move(task));
    if (!QTest::qWaitFor([&] { return probe->done; }, 10000))
        qWarning("request did not finish");
    return probe;
}

} // namespace

class AudiusClientTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeAudius> m_fake;
    std::unique_ptr<AudiusClient> m_client;

private Q_SLOTS:
    void init()
    {
        m_fake = std::make_unique<FakeAudius>();
        m_fake->exportEnvironment();
        m_client = std::make_unique<AudiusClient>(Clock::system());
    }

    void cleanup()
    {
        m_client.reset();
        m_fake.reset();
        qunsetenv("TALLOWEN_AUDIUS_URL");
    }

    void addressesStartWithAppNameAndEncodeIds()
    {
        const QUrl stream = m_client->audiusStreamUrl(QStringLiteral("a/b?c"));
        QCOMPARE(stream.toEncoded(), m_fake->baseUrl().toEncoded() + "/tracks/a%2Fb%3Fc/stream?app_name=tallowen&skip_play_count=true");
        const QUrl built = m_client->buildAudiusUrl(QStringLiteral("/tracks/trending"),
                                                    {{QStringLiteral("genre"), QStringLiteral("Hip-Hop/Rap & R+B")}});
        QCOMPARE(built.query(QUrl::FullyEncoded), QStringLiteral("app_name=tallowen&genre=Hip-Hop%2FRap%20%26%20R%2BB"));
        QCOMPARE(m_client->buildAudiusUrl(QStringLiteral("/x")).path(), QStringLiteral("/v1/x"));
    }

    void searchSendsTheQueryAsOneEncodedValue()
    {
        const QString query = QStringLiteral("Café & Crème +=?#");
        auto probe = finish(m_client->searchAudiusTracks(query, 15));
        QVERIFY(!probe->error);
        const auto requests = m_fake->server().requestsTo(QStringLiteral("/v1/tracks/search"));
        QCOMPARE(requests.size(), 1);
        QCOMPARE(queryKeys(requests[0]), (QStringList{"app_name", "query", "limit"}));
        QCOMPARE(requests[0].queryItem(QStringLiteral("query")), query);
        QCOMPARE(requests[0].queryItem(QStringLiteral("limit")), QStringLiteral("15"));

        auto found = finish(m_client->searchAudiusTracks(QStringLiteral("Café & Crème"), 60));
        QCOMPARE(found->value->size(), 1);
        const Track &track = found->value->first();
        QCOMPARE(track.id, QStringLiteral("Hc5Yn"));
        QCOMPARE(track.title, QStringLiteral("Café & Crème"));
        QCOMPARE(track.artist, QStringLiteral("Marrow & Moss"));
        QCOMPARE(track.artistId, QStringLiteral("x7Pq2"));
        QCOMPARE(track.duration, 4);
        QCOMPARE(track.plays, 8802);
        QCOMPARE(track.genre, QStringLiteral("Folk"));
        QCOMPARE(track.source, QStringLiteral("audius"));
        QVERIFY(track.artwork.endsWith(QLatin1String("/img/Hc5Yn/480x480.png")));
        QVERIFY(track.artworkLarge.endsWith(QLatin1String("/img/Hc5Yn/1000x1000.png")));
    }

    void trendingSendsOnlyTheParametersItNeeds_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("genre");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<int>("count");

        QTest::newRow("defaults") << "week" << QString() << 0 << QStringList{"app_name", "limit", "time"} << 12;
        QTest::newRow("genre") << "month" << "Lo-Fi" << 0 << QStringList{"app_name", "limit", "time", "genre"} << 2;
        QTest::newRow("genre with a slash") << "week" << "Hip-Hop/Rap" << 0
                                            << QStringList{"app_name", "limit", "time", "genre"} << 1;
        QTest::newRow("offset") << "week" << QString() << 10 << QStringList{"app_name", "limit", "time", "offset"} << 2;
    }

    void trendingSendsOnlyTheParametersItNeeds()
    {
        QFETCH(QString, time);
        QFETCH(QString, genre);
        QFETCH(int, offset);
        QFETCH(QStringList, keys);
        QFETCH(int, count);

        auto probe = finish(m_client->fetchAudiusTrending(30, time, genre, offset));
        QVERIFY(!probe->error);
        QCOMPARE(probe->value->size(), count);
        const auto request = m_fake->server().requestsTo(QStringLiteral("/v1/tracks/trending")).value(0);
        QCOMPARE(queryKeys(request), keys);
        QCOMPARE(request.queryItem(QStringLiteral("time")), time);
        QCOMPARE(request.queryItem(QStringLiteral("limit")), QStringLiteral("30"));
        if (!genre.isEmpty())
            QCOMPARE(request.queryItem(QStringLiteral("genre")), genre);
        if (offset == 0 && genre.isEmpty())
            QCOMPARE(probe->value->first().id, QStringLiteral("Zp6Gd")); // most played first
    }

    void userRequestsUseTheirPathsAndQueries()
    {
        auto tracks = finish(m_client->fetchAudiusUserTracks(QStringLiteral("nV3kq")));
        QCOMPARE(tracks->value->size(), 4);
        QCOMPARE(tracks->value->first().title, QStringLiteral("Harbour Lights"));
        auto request = m_fake->server().requestsTo(QStringLiteral("/v1/users/nV3kq/tracks")).value(0);
        QCOMPARE(request.query, QStringLiteral("app_name=tallowen&sort=plays&limit=20"));

        auto dated = finish(m_client->fetchAudiusArtistTracks(QStringLiteral("nV3kq")));
        QCOMPARE(dated->value->size(), 4);
        QCOMPARE(dated->value->first().track.id, QStringLiteral("D7KyD"));
        QCOMPARE(dated->value->first().releaseDate, QStringLiteral("2026-11-02"));
        QCOMPARE(m_fake->server().requestsTo(QStringLiteral("/v1/users/nV3kq/tracks")).value(1).query,
                 QStringLiteral("app_name=tallowen&sort=date&limit=10"));

        auto playlist = finish(m_client->fetchAudiusPlaylistTracks(QStringLiteral("PlR4w")));
        QStringList ids;
        for (const Track &track : *playlist->value)
            ids << track.id;
        QCOMPARE(ids, (QStringList{"Ya3Kc", "Zp6Gd", "Wm7Fb", "Jr2Nh"}));
        QCOMPARE(m_fake->server().requestsTo(QStringLiteral("/v1/playlists/PlR4w/tracks")).value(0).query,
                 QStringLiteral("app_name=tallowen"));

        auto related = finish(m_client->fetchAudiusRelatedUsers(QStringLiteral("Kd4Zs")));
        QCOMPARE(related->value->size(), 2);
        QCOMPARE(related->value->at(0).id, QStringLiteral("x7Pq2"));
        QCOMPARE(related->value->at(0).name, QStringLiteral("Marrow & Moss"));
        QCOMPARE(m_fake->server().requestsTo(QStringLiteral("/v1/users/Kd4Zs/related")).value(0).query,
                 QStringLiteral("app_name=tallowen&limit=6"));

        auto similar = finish(m_client->fetchAudiusRelatedArtists(QStringLiteral("Kd4Zs")));
        QCOMPARE(similar->value->size(), 2);
        QCOMPARE(similar->value->at(1).name, QStringLiteral("Aarav Mehta"));
        QVERIFY(similar->value->at(1).picture.endsWith(QLatin1String("/img/Rb9Lw/480x480.png")));
        QCOMPARE(similar->value->at(1).source, QStringLiteral("audius"));
        QCOMPARE(m_fake->server().requestsTo(QStringLiteral("/v1/users/Kd4Zs/related")).value(1).query,
                 QStringLiteral("app_name=tallowen&limit=12"));
    }

    void artistIsReadWhole()
    {
        auto probe = finish(m_client->fetchAudiusArtist(QStringLiteral("Kd4Zs")));
        QVERIFY(!probe->error);
        const Artist &artist = *probe->value;
        QCOMPARE(artist.id, QStringLiteral("Kd4Zs"));
        QCOMPARE(artist.name, QStringLiteral("空の音"));
        QVERIFY(artist.picture.endsWith(QLatin1String("/img/Kd4Zs/480x480.png")));
        QVERIFY(artist.pictureLarge.endsWith(QLatin1String("/img/Kd4Zs/1000x1000.png")));
        QVERIFY(artist.cover.endsWith(QLatin1String("/img/Kd4Zs-cover/2000x.png")));
        QCOMPARE(artist.followers, 2304);
        QCOMPARE(artist.trackCount, 2);
        QCOMPARE(artist.location, QStringLiteral("Sapporo"));
        QCOMPARE(artist.verified, false);
        QCOMPARE(artist.source, QStringLiteral("audius"));
    }

    void idsNeverAddPathSegments()
    {
        // An id with a slash or dots stays one encoded segment on the wire.
        const QStringList hostile{QStringLiteral("../../tracks/trending"), QStringLiteral("a b#c?d=1")};
        for (const QString &id : hostile) {
            auto probe = finish(m_client->fetchAudiusArtist(id));
            const auto error = probe->errorAs<HttpError>();
            QVERIFY(error);
            QCOMPARE(error->message(), QStringLiteral("HTTP 404"));
        }
        const auto requests = m_fake->server().requests();
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests[0].encodedPath, QStringLiteral("/v1/users/..%2F..%2Ftracks%2Ftrending"));
        QCOMPARE(requests[1].encodedPath, QStringLiteral("/v1/users/a%20b%23c%3Fd%3D1"));
        // A dot step cannot be a segment at all: refused before any request.
        for (const QString &id : {QStringLiteral(".."), QStringLiteral("."), QString()}) {
            auto probe = finish(m_client->fetchAudiusUserTracks(id));
            QVERIFY(probe->errorAs<HttpError>());
            QVERIFY(m_client->audiusStreamUrl(id).isEmpty());
        }
        QCOMPARE(m_fake->server().requests().size(), 2);
        for (const auto &request : requests)
            QVERIFY(request.query.startsWith(QLatin1String("app_name=tallowen")));
    }

    void collectionsJoinAlbumsFirstAndNeverFail()
    {
        auto probe = finish(m_client->fetchAudiusUserCollections(QStringLiteral("nV3kq")));
        QVERIFY(!probe->error);
        QCOMPARE(probe->value->size(), 2);
        QCOMPARE(probe->value->at(0).id, QStringLiteral("AlB1x"));
        QCOMPARE(probe->value->at(0).isAlbum, true);
        QCOMPARE(probe->value->at(0).trackCount, 3);
        QCOMPARE(probe->value->at(0).date, QStringLiteral("2026-11-02"));
        QCOMPARE(probe->value->at(1).id, QStringLiteral("PlN2y"));
        QCOMPARE(probe->value->at(1).description, QStringLiteral("For the coast road."));
        const auto albums = m_fake->server().requestsTo(QStringLiteral("/v1/users/nV3kq/albums"));
        QCOMPARE(albums.value(0).query, QStringLiteral("app_name=tallowen&limit=20"));

        // The same id in both lists comes once, from the albums; empty ones and ones without an
        // id are dropped; a failed kind is just empty.
        m_fake->server().route("GET", QStringLiteral("/v1/users/nV3kq/albums"), FakeServer::Response::json(R"({"data":[
            {"id":"same","playlist_name":"As album","track_count":2,"is_album":true},
            {"id":"empty","playlist_name":"Nothing","track_count":0},
            {"playlist_name":"No id","track_count":5}, 7]})"));
        m_fake->server().route("GET", QStringLiteral("/v1/users/nV3kq/playlists"), FakeServer::Response::json(R"({"data":[
            {"id":"same","playlist_name":"As playlist","track_count":2},
            {"id":"other","playlist_name":"Other","track_count":1}]})"));
        auto joined = finish(m_client->fetchAudiusUserCollections(QStringLiteral("nV3kq")));
        QCOMPARE(joined->value->size(), 2);
        QCOMPARE(joined->value->at(0).name, QStringLiteral("As album"));
        QCOMPARE(joined->value->at(1).id, QStringLiteral("other"));

        m_fake->server().route("GET", QStringLiteral("/v1/users/nV3kq/albums"), FakeServer::Response::json("oops", 500));
        m_fake->server().route("GET", QStringLiteral("/v1/users/nV3kq/playlists"), FakeServer::Response::json(R"({"data":{"not":"a list"}})"));
        auto failed = finish(m_client->fetchAudiusUserCollections(QStringLiteral("nV3kq")));
        QVERIFY(!failed->error);
        QVERIFY(failed->value->isEmpty());
    }

    void listAnswerShapes_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("fails");

        QTest::newRow("not an object") << QByteArray("[{\"id\":\"a\"}]") << 0 << false;
        QTest::newRow("no data") << QByteArray("{\"items\":[]}") << 0 << false;
        QTest::newRow("data null") << QByteArray("{\"data\":null}") << 0 << false;
        QTest::newRow("data not a list") << QByteArray("{\"data\":{\"id\":\"a\"}}") << 0 << true;
        QTest::newRow("elements not objects and empty ids skipped")
            << QByteArray("{\"data\":[1,\"x\",null,{\"id\":\"\"},{\"title\":\"no id\"},{\"id\":\"ok\"},{\"id\":42}]}") << 2 << false;
    }

    void listAnswerShapes()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, count);
        QFETCH(bool, fails);

        m_fake->server().route("GET", QStringLiteral("/v1/tracks/trending"), FakeServer::Response::json(body));
        auto probe = finish(m_client->fetchAudiusTrending(30));
        QCOMPARE(bool(probe->error), fails);
        if (fails) {
            QCOMPARE(probe->errorAs<HttpError>()->kind(), HttpError::Kind::BadBody);
            QCOMPARE(probe->errorAs<HttpError>()->userMessage(), AudiusClient::messages().badBody);
        } else {
            QCOMPARE(probe->value->size(), count);
        }
    }

    void artistAnswerMustHoldAUser_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("list") << QByteArray("[]");
        QTest::newRow("no data") << QByteArray("{}");
        QTest::newRow("data a list") << QByteArray("{\"data\":[]}");
        QTest::newRow("data a text") << QByteArray("{\"data\":\"user\"}");
    }

    void artistAnswerMustHoldAUser()
    {
        QFETCH(QByteArray, body);
        m_fake->server().route("GET", QStringLiteral("/v1/users/u1"), FakeServer::Response::json(body));
        auto probe = finish(m_client->fetchAudiusArtist(QStringLiteral("u1")));
        QVERIFY(probe->errorAs<HttpError>());
    }

    void failedRequestsCarryAudiusSentences()
    {
        m_fake->server().route("GET", QStringLiteral("/v1/tracks/search"), FakeServer::Response::json("{}", 503));
        auto probe = finish(m_client->searchAudiusTracks(QStringLiteral("x"), 60));
        const auto error = probe->errorAs<HttpError>();
        QVERIFY(error);
        QCOMPARE(error->message(), QStringLiteral("HTTP 503"));
        QCOMPARE(error->userMessage(), QStringLiteral("Audius couldn’t answer right now. Try again later."));
    }

    void getJsonGivesUpAfter25Seconds()
    {
        StallServer stall(StallServer::Mode::NeverAnswer);
        ManualClock clock;
        qputenv("TALLOWEN_AUDIUS_URL", stall.url(QStringLiteral("/v1")).toEncoded());
        AudiusClient client(clock);
        auto probe = startProbe(client.fetchAudiusTrending(30));
        QTRY_COMPARE(stall.openConnections(), 1);
        clock.advance(24999);
        runQueuedWork();
        QVERIFY(!probe->done);
        clock.advance(1);
        QTRY_VERIFY(probe->done);
        const auto error = probe->errorAs<HttpError>();
        QVERIFY(error);
        QCOMPARE(error->kind(), HttpError::Kind::Timeout);
        QCOMPARE(error->message(), QStringLiteral("Request timed out"));
        QCOMPARE(error->userMessage(), AudiusClient::messages().timeout);
        // Aborted, so its late error can never surface on its own.
        QTRY_COMPARE(stall.openConnections(), 0);
    }

    void parseTrackFallbacks_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("texts"); // id, title, artist, artistId, artwork, artworkLarge, genre
        QTest::addColumn<qint64>("duration");
        QTest::addColumn<qint64>("plays");

        QTest::newRow("bare") << QByteArray("{\"id\":\"t\"}")
                              << QStringList{"t", "Untitled", "Audius artist", "", "", "", ""} << qint64(0) << qint64(0);
        QTest::newRow("handle only, 150 artwork, fractions")
            << QByteArray(R"({"id":7,"title":"  Spaced  ","user":{"handle":" hh ","id":9},"artwork":{"150x150":"s"},"duration":215.9,"play_count":12.99,"genre":" G "})")
            << QStringList{"7", "Spaced", "hh", "9", "s", "", " G "} << qint64(215) << qint64(12);
        QTest::newRow("only 480 artwork") << QByteArray(R"({"id":"t","artwork":{"480x480":"m"}})")
                                          << QStringList{"t", "Untitled", "Audius artist", "", "m", "m", ""} << qint64(0) << qint64(0);
        QTest::newRow("wrong types") << QByteArray(R"({"id":{"x":1},"title":["a"],"user":"someone","artwork":[1],"duration":"215","play_count":true,"genre":null})")
                                     << QStringList{"", "Untitled", "Audius artist", "", "", "", ""} << qint64(0) << qint64(0);
        QTest::newRow("huge numbers") << QByteArray(R"({"id":"t","duration":1e300,"play_count":18446744073709551615})")
                                      << QStringList{"t", "Untitled", "Audius artist", "", "", "", ""}
                                      << std::numeric_limits<qint64>::max() << std::numeric_limits<qint64>::max();
        QTest::newRow("past a double") << QByteArray(R"({"id":"t","duration":1e400,"play_count":123456789012345678901234567890})")
                                       << QStringList{"t", "Untitled", "Audius artist", "", "", "", ""}
                                       << std::numeric_limits<qint64>::max() << std::numeric_limits<qint64>::max();
        QTest::newRow("negative huge") << QByteArray(R"({"id":"t","duration":-1e300,"play_count":-9223372036854775808})")
                                       << QStringList{"t", "Untitled", "Audius artist", "", "", "", ""}
                                       << std::numeric_limits<qint64>::min() << std::numeric_limits<qint64>::min();
    }

    void parseTrackFallbacks()
    {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, texts);
        QFETCH(qint64, duration);
        QFETCH(qint64, plays);

        const Track track = AudiusClient::parseAudiusTrack(object(json.constData()));
        QCOMPARE((QStringList{track.id, track.title, track.artist, track.artistId, track.artwork, track.artworkLarge, track.genre}), texts);
        QCOMPARE(track.duration, duration);
        QCOMPARE(track.plays, plays);
        QCOMPARE(track.source, QStringLiteral("audius"));
        QVERIFY(track.uri.isEmpty());
        QVERIFY(!track.rankChange);
    }

    void parseCollectionAndArtistFallbacks()
    {
        const Collection bare = AudiusClient::parseAudiusCollection(object(R"({"id":"c","is_album":"true","created_at":"2024-01-02"})"));
        QCOMPARE(bare.name, QStringLiteral("Untitled"));
        QCOMPARE(bare.artist, QString());
        QCOMPARE(bare.isAlbum, false);
        QCOMPARE(bare.date, QStringLiteral("2024-01-02"));
        QCOMPARE(bare.trackCount, 0);

        const Collection full = AudiusClient::parseAudiusCollection(object(
            R"({"id":"c","playlist_name":" P ","user":{"handle":"h","id":"u"},"artwork":{"1000x1000":"l"},"track_count":3.7,"is_album":true,"description":" d ","release_date":"2025"})"));
        QCOMPARE(full.name, QStringLiteral("P"));
        QCOMPARE(full.artist, QStringLiteral("h"));
        QCOMPARE(full.artistId, QStringLiteral("u"));
        QCOMPARE(full.artwork, QString());
        QCOMPARE(full.artworkLarge, QStringLiteral("l"));
        QCOMPARE(full.trackCount, 3);
        QCOMPARE(full.isAlbum, true);
        QCOMPARE(full.description, QStringLiteral("d"));
        QCOMPARE(full.date, QStringLiteral("2025"));
        QVERIFY(full.year.isEmpty() && full.albumType.isEmpty());

        const Artist artist = AudiusClient::parseAudiusArtist(object(
            R"({"id":1,"profile_picture":{"150x150":"s"},"cover_photo":{"640x":"c"},"follower_count":1e30,"is_verified":1,"bio":"  b  "})"));
        QCOMPARE(artist.id, QStringLiteral("1"));
        QCOMPARE(artist.name, QStringLiteral("Artist"));
        QCOMPARE(artist.picture, QStringLiteral("s"));
        QCOMPARE(artist.pictureLarge, QString());
        QCOMPARE(artist.cover, QStringLiteral("c"));
        QCOMPARE(artist.followers, std::numeric_limits<qint64>::max());
        QCOMPARE(artist.verified, false);
        QCOMPARE(artist.bio, QStringLiteral("b"));
    }

    // The documented playlist object counts nothing; early uploads carry a browser's date text.
    void collectionCountsAndDates_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<qint64>("trackCount");
        QTest::addColumn<QString>("date");
        const QByteArray contents = R"("playlist_contents":[{"metadata_timestamp":1568143340,"timestamp":1568143340,"track_id":"D7KyD"},
            {"metadata_timestamp":1568143352,"timestamp":1568143352,"track_id":"68yPZb"},{"timestamp":1568143360,"track_id":"1bK9Ak"}])";
        QTest::newRow("counted by its contents") << "{\"id\":\"c\"," + contents + "}" << qint64(3) << QString();
        QTest::newRow("a count wins") << "{\"id\":\"c\",\"track_count\":2," + contents + "}" << qint64(2) << QString();
        QTest::newRow("contents not a list") << QByteArray(R"({"id":"c","playlist_contents":{"track_ids":[]}})") << qint64(0) << QString();
        QTest::newRow("a date") << QByteArray(R"({"id":"c","release_date":"2019-09-23","created_at":"2019-09-20 11:00:00"})") << qint64(0)
                                << "2019-09-23";
        QTest::newRow("a browser's date text") << QByteArray(R"({"id":"c","release_date":"Mon Sep 23 2019 12:35:10 GMT-0700","created_at":"2019-09-23 19:35:10"})")
                                               << qint64(0) << "2019-09-23 19:35:10";
        QTest::newRow("date text alone") << QByteArray(R"({"id":"c","release_date":"Mon Sep 23 2019 12:35:10 GMT-0700"})") << qint64(0)
                                         << "Mon Sep 23 2019 12:35:10 GMT-0700";
        QTest::newRow("null date") << QByteArray(R"({"id":"c","release_date":null,"created_at":"2024-01-02 10:00:00"})") << qint64(0)
                                   << "2024-01-02 10:00:00";
    }

    void collectionCountsAndDates()
    {
        QFETCH(QByteArray, json);
        const Collection collection = AudiusClient::parseAudiusCollection(object(json.constData()));
        QTEST(collection.trackCount, "trackCount");
        QTEST(collection.date, "date");
    }

    void theFakesDocumentedShapesReadWhole()
    {
        // A playlist without "track_count" is no empty playlist.
        auto collections = finish(m_client->fetchAudiusUserCollections(QStringLiteral("Rb9Lw")));
        QCOMPARE(collections->value->size(), 1);
        QCOMPARE(collections->value->first().id, QStringLiteral("PlR4w"));
        QCOMPARE(collections->value->first().trackCount, 4);

        // An early upload's date text gives way to its upload time, which the release feed reads.
        auto dated = finish(m_client->fetchAudiusArtistTracks(QStringLiteral("Kd4Zs")));
        QCOMPARE(dated->value->size(), 2);
        QCOMPARE(dated->value->first().track.id, QStringLiteral("Jr2Nh"));
        QCOMPARE(dated->value->first().releaseDate, QStringLiteral("2026-11-27 19:35:10"));

        // Nulls where the service has nothing: no artwork, no cover photo, no bio.
        const QList<Track> uploads = *finish(m_client->fetchAudiusUserTracks(QStringLiteral("x7Pq2")))->value;
        const auto bare = std::find_if(uploads.cbegin(), uploads.cend(), [](const Track &track) { return track.id == QLatin1String("Tq1Mv"); });
        QVERIFY(bare != uploads.cend());
        QVERIFY(bare->artwork.isEmpty() && bare->artworkLarge.isEmpty());
        const Artist marrow = *finish(m_client->fetchAudiusArtist(QStringLiteral("x7Pq2")))->value;
        QVERIFY(marrow.cover.isEmpty());
        QVERIFY(!marrow.picture.isEmpty());
        QVERIFY(finish(m_client->fetchAudiusArtist(QStringLiteral("Kd4Zs")))->value->bio.isEmpty());
    }

    void streamAddressesServeTheMp3Fixtures()
    {
        const QString id = QStringLiteral("D7KyD");
        auto probe = finish(m_client->http().get(m_client->audiusStreamUrl(id)));
        QVERIFY(!probe->error);
        QCOMPARE(probe->value->status, 200);
        QCOMPARE(probe->value->header("content-type"), QByteArray("audio/mpeg"));
        QCOMPARE(probe->value->body, m_fake->audioFor(id));
        QVERIFY(probe->value->body.size() > 10000);
        QVERIFY(probe->value->body.startsWith("ID3"));

        // Artwork addresses answer with pictures of their size.
        const QString artwork = m_fake->trackObject(id).at("artwork").at("480x480").as_string().c_str();
        auto picture = finish(m_client->http().get(QUrl(artwork)));
        QVERIFY(!picture->error);
        QCOMPARE(picture->value->header("content-type"), QByteArray("image/png"));
        QCOMPARE(QImage::fromData(picture->value->body, "PNG").size(), QSize(480, 480));
    }
};

QTEST_GUILESS_MAIN(AudiusClientTest)
#include "audius_client_test.moc"
