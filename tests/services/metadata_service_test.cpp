/*
 * Drives a MetadataService against local fakes of Deezer, iTunes and Wikipedia and checks two
 * things: the value or error a lookup ends with, and the requests the fake servers recorded on the
 * way. A test typically sets a route on a fake, runs a lookup through finish, then reads the probe
 * and the request log. Request counts are how the tests see whether an answer was remembered,
 * shared between callers or asked for again. What the service remembers lasts as long as the
 * service object, so init builds a new one, together with new fakes, and cleanup takes it down
 * first.
 */
#include "services/metadata/metadata_service.h"

#include "core/appdata/app_data_folder.h"
#include "core/net/http_error.h"
#include "support/manual_clock.h"

#include "support/fakes/metadata_fakes.h"
#include "support/task_probe.h"
#include "support/temp_app_data.h"

#include <QTest>
#include <QUrlQuery>

#include <QCoroTask>

#include <boost/json/parse.hpp>

#include <memory>

namespace {

// Runs a lookup to its end and hands back the probe, from which the caller reads either value or
// errorAs. After ten seconds without an end it logs a warning and still returns, so the caller
// then checks a probe that is not done.
template<typename T>
std::shared_ptr<TaskProbe<T>> finish(QCoro::Task<T> task)
{
    // A QCoro task can be moved but not copied, so the probe takes it over here.
    auto probe = startProbe(std::move(task));
    // qWaitFor keeps processing events while it waits, which a lookup needs in order to receive
    // its network replies.
    if (!QTest::qWaitFor([&] { return probe->done; }, 10000))
        qWarning("lookup did not finish");
    return probe;
}

// Keeps the keys in the order of the query string, repeats included. Comparing the result with a
// list therefore pins the order of the parameters as well as their names.
QStringList queryKeys(const FakeServer::Request &request)
{
    QStringList keys;
    for (const auto &[key, value] : QUrlQuery(request.query).queryItems())
        keys << key;
    return keys;
}

// Lists the recorded paths in the log's order, without their query strings. Where requests may
// arrive in either order, the caller has to sort the list before comparing.
QStringList paths(const FakeServer &server)
{
    QStringList list;
    for (const FakeServer::Request &request : server.requests())
        list << request.path;
    return list;
}

// Keeps order and empty titles, so a radio without a title shows up as an empty string instead of
// vanishing from the comparison.
QStringList titlesOf(const QList<DeezerRadio> &radios)
{
    QStringList titles;
    for (const DeezerRadio &radio : radios)
        titles << radio.title;
    return titles;
}

// Builds a search answer holding a single artist. The name goes into the JSON text unescaped, so
// it must not contain quotes or backslashes. It is filled in last, so a percent sign in it is not
// taken for a placeholder.
FakeServer::Response deezerArtists(const QString &name, qint64 id)
{
    return FakeServer::Response::json(QStringLiteral("{\"data\":[{\"id\":%1,\"name\":\"%2\"}]}").arg(id).arg(name).toUtf8());
}

} // namespace

// Qt Test calls init and cleanup around each test function, and around each row of a data-driven
// one. Routes, request logs and remembered answers therefore do not carry over from one row or
// test to the next.
class MetadataServiceTest : public QObject
{
    Q_OBJECT

private:
    // Members are destroyed in reverse order of declaration, so the service, declared last, also
    // goes first if cleanup has not run.
    std::unique_ptr<TempAppData> m_appData;
    std::unique_ptr<MetadataFakes> m_fakes;
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<MetadataService> m_service;

private Q_SLOTS:
    // The order matters: the temporary app data exists before the folder is opened, and the
    // service comes last because it takes both the folder and the clock.
    void init()
    {
        m_appData = std::make_unique<TempAppData>();
        m_fakes = std::make_unique<MetadataFakes>();
        m_clock = std::make_unique<ManualClock>();
        // waitFor blocks in a nested event loop until the coroutine ends, so init can stay an
        // ordinary function.
        const AppDataFolder folder = QCoro::waitFor(openAppDataFolder());
        m_service = std::make_unique<MetadataService>(folder, *m_clock);
    }

    void cleanup()
    {
        // The service goes while the fakes, the clock it was given and the app data still exist.
        m_service.reset();
        m_fakes.reset();
        m_clock.reset();
        m_appData.reset();
    }

    // The 201 and 203 rows carry a valid JSON body, so the status is the sole reason for them to
    // fail. The 503 row has no body and still expects the status in the message, not a complaint
    // about the JSON.
    void getJsonWantsExactly200AndStrictUtf8_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error"); // empty: the JSON value comes back

        QTest::newRow("200 with a list") << 200 << QByteArray("[1,\"two\"]") << QString();
        QTest::newRow("201 is not 200") << 201 << QByteArray("{}") << QStringLiteral("HTTP 201");
        QTest::newRow("203 is not 200") << 203 << QByteArray("{}") << QStringLiteral("HTTP 203");
        QTest::newRow("404") << 404 << QByteArray("{\"error\":1}") << QStringLiteral("HTTP 404");
        QTest::newRow("503") << 503 << QByteArray() << QStringLiteral("HTTP 503");
        // C3 opens a two-byte sequence, but 28 is a plain bracket and cannot continue it.
        QTest::newRow("malformed UTF-8") << 200 << QByteArray("{\"name\":\"\xC3\x28\"}") << QStringLiteral("Body is not valid UTF-8");
        // E2 82 are the first two bytes of a three-byte sequence, which the closing quote cuts
        // short.
        QTest::newRow("truncated UTF-8") << 200 << QByteArray("{\"name\":\"\xE2\x82\"}") << QStringLiteral("Body is not valid UTF-8");
        QTest::newRow("not JSON") << 200 << QByteArray("<html>") << QStringLiteral("Body is not valid JSON");
    }

    // Serves the row's status and body on a path of its own and checks the outcome. The request
    // header is compared before that, so it is covered for the failing rows too.
    void getJsonWantsExactly200AndStrictUtf8()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);

        FakeServer &server = m_fakes->deezer.server();
        server.route("GET", QStringLiteral("/probe"), FakeServer::Response::json(body, status));
        const QUrl url = server.url(QStringLiteral("/probe"));
        auto probe = finish(m_service->getJson(url));
        QCOMPARE(server.requestsTo(QStringLiteral("/probe")).value(0).header("user-agent"),
                 QByteArray("Tallowen/0.2 (personal music app)"));
        // Rows without an expected error end here, with the JSON value. The others must end in an
        // HttpError.
        if (error.isEmpty()) {
            QVERIFY(probe->value);
            QVERIFY(probe->value->is_array());
            QCOMPARE(probe->value->get_array().size(), size_t(2));
            return;
        }
        const auto failure = probe->errorAs<HttpError>();
        QVERIFY(failure);
        // Compares the start of the message, which leaves room for details after it.
        QVERIFY2(failure->message().startsWith(error), qPrintable(failure->message()));
        QCOMPARE(failure->url(), url);
        // The status is kept for HTTP errors and is 0 when the body was at fault. The 404 row
        // expects 404, while the "not JSON" row was answered with 200 and expects 0.
        QCOMPARE(failure->status(), error.startsWith(QLatin1String("HTTP")) ? status : 0);
    }

    void deezerArtistIdTakesOnlyTheExactNameAndRemembersIt()
    {
        FakeServer &server = m_fakes->deezer.server();
        auto id = finish(m_service->deezerArtistId(QStringLiteral("Lumen Tide")));
        // There are two levels of optional: the outer one says that the lookup ended with a value,
        // the inner one that an artist was found. The plain number fills both.
        QCOMPARE(id->value, std::optional<std::optional<qint64>>(1101));
        const FakeServer::Request search = server.requestsTo(QStringLiteral("/search/artist")).value(0);
        QCOMPARE(queryKeys(search), (QStringList{"q", "limit"}));
        QCOMPARE(search.queryItem(QStringLiteral("q")), QStringLiteral("Lumen Tide"));
        QCOMPARE(search.queryItem(QStringLiteral("limit")), QStringLiteral("1"));

        // The same name in other letter case is the same artist: no new request.
        auto again = finish(m_service->deezerArtistId(QStringLiteral("LUMEN TIDE")));
        QCOMPARE(again->value, std::optional<std::optional<qint64>>(1101));
        QCOMPARE(server.requestCount(QStringLiteral("/search/artist")), 1);

        // An extra word in front is another artist: none, remembered, and no radio or related requests.
        server.route("GET", QStringLiteral("/search/artist"), deezerArtists(QStringLiteral("DJ Tidewater"), 1199));
        // "DJ Tidewater" contains the asked name but does not equal it. The lookup succeeds with
        // an empty inner optional, which is different from a failure.
        auto none = finish(m_service->deezerArtistId(QStringLiteral("Tidewater")));
        QVERIFY(none->value);
        QCOMPARE(*none->value, std::nullopt);
        // Asked in lower case, so the remembered "none" has to be found whatever the letter case.
        auto radio = finish(m_service->deezerArtistRadio(QStringLiteral("tidewater")));
        QCOMPARE(radio->value, std::optional<QList<Track>>(QList<Track>()));
        auto related = finish(m_service->deezerRelatedNames(QStringLiteral("Tidewater")));
        QCOMPARE(related->value, std::optional<QStringList>(QStringList()));
        QCOMPARE(server.requestCount(QStringLiteral("/search/artist")), 2);
        // The total equals the number of searches, so the radio and related lookups ended without
        // a request of their own.
        QCOMPARE(server.requestCount(), 2);
    }

    // A failed search must not be stored as "no such artist". The second lookup repeats the same
    // name after the route has been replaced, and the count of 2 shows that it really asked again.
    void failedDeezerSearchRemembersNothing()
    {
        FakeServer &server = m_fakes->deezer.server();
        server.route("GET", QStringLiteral("/search/artist"), FakeServer::Response::json("{}", 500));
        auto failed = finish(m_service->deezerArtistId(QStringLiteral("Lumen Tide")));
        QCOMPARE(failed->errorAs<HttpError>()->message(), QStringLiteral("HTTP 500"));
        server.route("GET", QStringLiteral("/search/artist"), deezerArtists(QStringLiteral("Lumen Tide"), 1101));
        auto found = finish(m_service->deezerArtistId(QStringLiteral("Lumen Tide")));
        QCOMPARE(found->value, std::optional<std::optional<qint64>>(1101));
        QCOMPARE(server.requestCount(QStringLiteral("/search/artist")), 2);
    }

    // Deezer answers a spent quota (and an unknown object) with 200 and an "error" object: a
    // failure like any other, so nothing is remembered and the next call asks again.
    void deezerErrorObjectsAreFailuresAndRememberNothing()
    {
        FakeDeezer &deezer = m_fakes->deezer;
        FakeServer &server = deezer.server();
        // The same service is used before and after the switch, so anything wrongly stored during
        // the quota phase would show up in the second half.
        deezer.setQuotaExceeded(true);
        const auto failed = finish(m_service->deezerArtistId(QStringLiteral("Lumen Tide")));
        QVERIFY(failed->errorAs<HttpError>());
        QVERIFY(finish(m_service->genreRadios(QStringLiteral("Pop")))->errorAs<HttpError>());
        QVERIFY(finish(m_service->deezerArtistRadio(QStringLiteral("Marrow & Moss")))->errorAs<HttpError>());

        deezer.setQuotaExceeded(false);
        auto id = finish(m_service->deezerArtistId(QStringLiteral("Lumen Tide")));
        QCOMPARE(id->value, std::optional<std::optional<qint64>>(1101));
        auto radios = finish(m_service->genreRadios(QStringLiteral("Pop")));
        QCOMPARE(titlesOf(*radios->value), QStringList{"Pop Hits"});
        // One request met the quota error and one came after it. A count of 1 would mean that the
        // error had been kept as the answer.
        QCOMPARE(server.requestCount(QStringLiteral("/genre/132/radios")), 2);

        // The related artists of the artist page: an error object for the list is no empty list.
        server.route("GET", QStringLiteral("/artist/1102/related"),
                     FakeServer::Response::json(R"({"error":{"type":"Exception","message":"Quota limit exceeded","code":4}})"));
        // The artist search works again by now and leads to id 1102, so this failure comes from
        // the list request itself.
        QVERIFY(finish(m_service->deezerRelatedArtists(QStringLiteral("Marrow & Moss")))->errorAs<HttpError>());
        server.route("GET", QStringLiteral("/artist/1102/related"), FakeServer::Response::json(R"({"data":[{"name":"Pale Orchard"}],"total":1})"));
        auto related = finish(m_service->deezerRelatedArtists(QStringLiteral("Marrow & Moss")));
        QCOMPARE(related->value->size(), 1);
        QCOMPARE(server.requestCount(QStringLiteral("/artist/1102/related")), 2);
    }

    // The name is first turned into id 1101 by a search, and that id then forms the path of the
    // radio request checked at the end.
    void artistRadioReadsDeezerSongs()
    {
        auto radio = finish(m_service->deezerArtistRadio(QStringLiteral("Lumen Tide")));
        QVERIFY(radio->value);
        QCOMPARE(radio->value->size(), 9);
        const Track &first = radio->value->first();
        QCOMPARE(first.id, QStringLiteral("dz:110101"));
        QCOMPARE(first.title, QStringLiteral("Harbour Lights")); // title_short, not "(Radio Edit)"
        QCOMPARE(first.artist, QStringLiteral("Lumen Tide"));
        // 110101 % 60 is 1, so this expects 181 seconds.
        QCOMPARE(first.duration, 110101 % 60 + 180);
        QVERIFY(first.artwork.endsWith(QLatin1String("/img/album110101/500x500.png")));
        QVERIFY(first.artworkLarge.endsWith(QLatin1String("/img/album110101/1000x1000.png")));
        QCOMPARE(first.source, QStringLiteral("chart"));
        // Fields that the Deezer answer does not fill stay empty, so a reader of a Track must be
        // ready for that.
        QVERIFY(first.artistId.isEmpty() && first.genre.isEmpty() && first.uri.isEmpty() && first.label.isEmpty());
        const FakeServer::Request request = m_fakes->deezer.server().requestsTo(QStringLiteral("/artist/1101/radio")).value(0);
        QCOMPARE(request.query, QStringLiteral("limit=40"));
    }

    // Of the five entries, two survive. The number 7 is no object, id 2 has a title_short but no
    // title, and the artist of id 3 is text instead of an object. Id 1 falls back to its title,
    // and id 4 passes although its artist object has no name.
    void parseDeezerTracksSkipsWhatIsNoSong()
    {
        const boost::json::value answer = boost::json::parse(
            "{\"data\":[7,{\"id\":1,\"title\":\"Only title\",\"artist\":{\"name\":\"A\"}},"
            "{\"id\":2,\"title_short\":\"No title\",\"artist\":{\"name\":\"A\"}},"
            "{\"id\":3,\"title\":\"Artist is text\",\"artist\":\"A\"},"
            "{\"id\":4,\"title\":\"T\",\"title_short\":\"Short\",\"duration\":201.9,\"artist\":{},\"album\":[1]}]}");
        const QList<Track> tracks = MetadataService::parseDeezerTracks(answer);
        QCOMPARE(tracks.size(), 2);
        QCOMPARE(tracks[0].id, QStringLiteral("dz:1"));
        QCOMPARE(tracks[0].title, QStringLiteral("Only title"));
        // A missing duration becomes 0 and does not cost the song its place.
        QCOMPARE(tracks[0].duration, 0);
        QCOMPARE(tracks[1].id, QStringLiteral("dz:4"));
        QCOMPARE(tracks[1].title, QStringLiteral("Short"));
        QCOMPARE(tracks[1].artist, QString());
        // Fractions are cut off, not rounded: 201.9 gives 201.
        QCOMPARE(tracks[1].duration, 201);
        // The album is a list here instead of an object, which leaves the pictures empty but keeps
        // the song.
        QVERIFY(tracks[1].artwork.isEmpty() && tracks[1].artworkLarge.isEmpty());
        // An answer of the wrong shape, either in "data" or at the top, gives an empty list and no
        // exception.
        QVERIFY(MetadataService::parseDeezerTracks(boost::json::parse("{\"data\":{}}")).isEmpty());
        QVERIFY(MetadataService::parseDeezerTracks(boost::json::parse("[1]")).isEmpty());
    }

    // Covers two lookups with different rules: deezerRelatedNames returns plain names and asks for
    // 10, deezerRelatedArtists returns names with pictures and asks for 14.
    void relatedNamesAndArtists()
    {
        FakeServer &server = m_fakes->deezer.server();
        auto names = finish(m_service->deezerRelatedNames(QStringLiteral("Lumen Tide")));
        QCOMPARE(names->value, std::optional<QStringList>({"Glass Harbour", "Coastline Echo", "Northern Drift"}));
        QCOMPARE(server.requestsTo(QStringLiteral("/artist/1101/related")).value(0).query, QStringLiteral("limit=10"));

        // The artist page's list takes the first search result as it is, and remembers the list.
        server.route("GET", QStringLiteral("/artist/1102/related"),
                     FakeServer::Response::json("{\"data\":[{\"name\":\"Big\",\"picture_big\":\"b\",\"picture_medium\":\"m\"},"
                                                "{\"name\":\"Medium\",\"picture_medium\":\"m\"},{\"id\":5},\"x\",{\"name\":\"Bare\"}]}"));
        // "Marrow" is not the full name of artist 1102, so this passes only because the name is
        // not compared here as it is in deezerArtistId.
        auto artists = finish(m_service->deezerRelatedArtists(QStringLiteral("Marrow")));
        QVERIFY(artists->value);
        // Five entries go in and three come out: the one with just an id and the bare text have no
        // name and are dropped.
        QCOMPARE(artists->value->size(), 3);
        QCOMPARE(artists->value->at(0).name, QStringLiteral("Big"));
        // The big picture wins over the medium one. The next two entries show the fallback to
        // medium and then to an empty string.
        QCOMPARE(artists->value->at(0).picture, QStringLiteral("b"));
        QCOMPARE(artists->value->at(1).picture, QStringLiteral("m"));
        QCOMPARE(artists->value->at(2).picture, QString());
        QVERIFY(artists->value->at(0).id.isEmpty() && artists->value->at(0).source.isEmpty());
        QCOMPARE(server.requestsTo(QStringLiteral("/artist/1102/related")).value(0).query, QStringLiteral("limit=14"));
        auto remembered = finish(m_service->deezerRelatedArtists(QStringLiteral("MARROW")));
        QCOMPARE(remembered->value->size(), 3);
        QCOMPARE(server.requestCount(QStringLiteral("/artist/1102/related")), 1);

        // No artist found: empty, and asked again next time.
        finish(m_service->deezerRelatedArtists(QStringLiteral("Nobody At All")));
        auto nobody = finish(m_service->deezerRelatedArtists(QStringLiteral("Nobody At All")));
        QVERIFY(nobody->value && nobody->value->isEmpty());
        // The four searches are one for Lumen Tide, one for Marrow and two for Nobody At All.
        // "MARROW" added none.
        QCOMPARE(server.requestCount(QStringLiteral("/search/artist")), 4);
    }

    // The titles are listed in the order the service must return them, while the paths are listed
    // in sorted order because the test sorts what it recorded.
    void genreRadios_data()
    {
        QTest::addColumn<QString>("genre");
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QStringList>("titles");

        QTest::newRow("two genre ids, in order") << "Electronic"
                                                 << QStringList{"/genre/106/radios", "/genre/113/radios"}
                                                 << QStringList{"Electro Nights", "Dance Floor"};
        QTest::newRow("Hip-Hop/Rap") << "Hip-Hop/Rap" << QStringList{"/genre/116/radios"} << QStringList{"Rap Essentials"};
        QTest::newRow("Lo-Fi keeps mood words in any case") << "Lo-Fi" << QStringList{"/radio"}
                                                             << QStringList{"Chill Lo-Fi", "Study Beats", "Jazz Afternoon"};
        // The empty title at the end belongs to a radio without one. It stays in the list, and
        // genreRadioTracks later reaches it by its position.
        QTest::newRow("another genre takes every radio") << "Jazz" << QStringList{"/radio"}
                                                         << QStringList{"Electro Nights", "Dance Floor", "Rap Essentials",
                                                                        "Pop Hits", "Rock Anthems", "Chill Lo-Fi",
                                                                        "Study Beats", "Jazz Afternoon", "Metal Mayhem", ""};
    }

    void genreRadios()
    {
        QFETCH(QString, genre);
        QFETCH(QStringList, paths);
        QFETCH(QStringList, titles);
        auto radios = finish(m_service->genreRadios(genre));
        QVERIFY(radios->value);
        QCOMPARE(titlesOf(*radios->value), titles);
        // The local list from QFETCH hides the function of the same name, hence the leading
        // colons.
        QStringList asked = ::paths(m_fakes->deezer.server());
        // The requests for two genre ids may reach the server in either order, so their order is
        // not checked. The order of the titles is.
        std::sort(asked.begin(), asked.end());
        QCOMPARE(asked, paths);
    }

    // The first title matches in spite of its capitals and comes back trimmed. Id 3 has no title
    // to match, the next radio has no id, and an id given as text is not accepted as a number, so
    // these are left out.
    void loFiFilterReadsTitlesOnly()
    {
        m_fakes->deezer.server().route(
            "GET", QStringLiteral("/radio"),
            FakeServer::Response::json("{\"data\":[{\"id\":1,\"title\":\"  RELAXING Rain \"},{\"id\":2,\"title\":\"Metal\"},"
                                       "{\"id\":3},{\"title\":\"Chill without id\"},{\"id\":\"4\",\"title\":\"Text id sleep\"},"
                                       "{\"id\":5,\"title\":\"Neo-Soul Lounge\"}]}"));
        auto radios = finish(m_service->genreRadios(QStringLiteral("Lo-Fi")));
        QVERIFY(radios->value);
        QCOMPARE(titlesOf(*radios->value), (QStringList{"RELAXING Rain", "Neo-Soul Lounge"}));
        // The position counts within the filtered list, while the id stays the one Deezer gave.
        QCOMPARE(radios->value->at(1).id, 5);
    }

    void genreRadiosAreSharedAndFailuresAreNotKept()
    {
        FakeServer &server = m_fakes->deezer.server();
        // startProbe does not wait, so both lookups are under way together. With finish, the first
        // would be over before the second began, and sharing would go untested.
        auto first = startProbe(m_service->genreRadios(QStringLiteral("Pop")));
        auto second = startProbe(m_service->genreRadios(QStringLiteral("Pop")));
        QVERIFY(QTest::qWaitFor([&] { return first->done && second->done; }, 10000));
        QCOMPARE(titlesOf(*second->value), QStringList{"Pop Hits"});
        finish(m_service->genreRadios(QStringLiteral("Pop")));
        // Two calls at the same time and a later third one make a single request: the first two
        // share it, the third uses the remembered list.
        QCOMPARE(server.requestCount(QStringLiteral("/genre/132/radios")), 1);

        server.route("GET", QStringLiteral("/genre/152/radios"), FakeServer::Response::json("{}", 502));
        // Callers that share a request also share its failure, so both probes must end with the
        // same error.
        auto failed = startProbe(m_service->genreRadios(QStringLiteral("Rock")));
        auto sharedFailure = startProbe(m_service->genreRadios(QStringLiteral("Rock")));
        QVERIFY(QTest::qWaitFor([&] { return failed->done && sharedFailure->done; }, 10000));
        QCOMPARE(failed->errorAs<HttpError>()->message(), QStringLiteral("HTTP 502"));
        QCOMPARE(sharedFailure->errorAs<HttpError>()->message(), QStringLiteral("HTTP 502"));
        server.route("GET", QStringLiteral("/genre/152/radios"),
                     FakeServer::Response::json("{\"data\":[{\"id\":9,\"title\":\"Rock Anthems\"}]}"));
        auto retried = finish(m_service->genreRadios(QStringLiteral("Rock")));
        QCOMPARE(titlesOf(*retried->value), QStringList{"Rock Anthems"});
        // One request was the shared failure and one the retry. The failure reached both callers
        // but was not kept for the next.
        QCOMPARE(server.requestCount(QStringLiteral("/genre/152/radios")), 2);

        // One failing genre id fails the genre's lookup.
        server.route("GET", QStringLiteral("/genre/113/radios"), FakeServer::Response::json("{}", 500));
        // Electronic needs the lists of ids 106 and 113. With 113 failing, the result is an error
        // and not the half that did arrive.
        auto partly = finish(m_service->genreRadios(QStringLiteral("Electronic")));
        QVERIFY(partly->errorAs<HttpError>());
    }

    // The number is a zero-based position in the list that genreRadios returns for the genre. For
    // Lo-Fi, 1 is the second of Chill Lo-Fi, Study Beats and Jazz Afternoon, and its id 2207 goes
    // into the request path.
    void genreRadioTracksAreLabelledWithTheirRadio()
    {
        FakeServer &server = m_fakes->deezer.server();
        auto tracks = finish(m_service->genreRadioTracks(QStringLiteral("Lo-Fi"), 1));
        QVERIFY(tracks->value);
        QVERIFY(!tracks->value->isEmpty());
        for (const Track &track : *tracks->value) {
            QCOMPARE(track.label, QStringLiteral("Study Beats radio"));
            QVERIFY(track.id.startsWith(QLatin1String("dz:")));
        }
        QCOMPARE(server.requestsTo(QStringLiteral("/radio/2207/tracks")).value(0).query, QStringLiteral("limit=40"));

        // The last radio of the full list has no title.
        auto handPicked = finish(m_service->genreRadioTracks(QStringLiteral("Jazz"), 9));
        // Checked before first() is called, which must not be used on an empty list.
        QVERIFY(!handPicked->value->isEmpty());
        QCOMPARE(handPicked->value->first().label, QStringLiteral("Hand-picked"));

        // Emptying the log lets the count below cover just the lookups that follow. The Lo-Fi list
        // is already remembered, so even that needs no request.
        server.clearRequests();
        // The Lo-Fi list has three radios, so 3 is the first position past its end. Positions
        // outside the list, negative ones included, give an empty list and not an error.
        for (const int number : {3, 10, -1}) {
            auto beyond = finish(m_service->genreRadioTracks(QStringLiteral("Lo-Fi"), number));
            QCOMPARE(beyond->value, std::optional<QList<Track>>(QList<Track>()));
        }
        QCOMPARE(server.requestCount(), 0);
    }

    // Checks the search request as well as the songs. The country in it comes from the locale,
    // which is why the test sets one for the length of the lookup.
    void itunesSongsOfAnArtist()
    {
        const QByteArray savedLocale = qgetenv("LC_ALL");
        qputenv("LC_ALL", "en_GB.UTF-8");
        auto songs = finish(m_service->searchItunesSongs(QStringLiteral("Lumen Tide")));
        // Put back before the first check, because a failing check returns from the function at
        // once and would leave the British locale to later tests.
        qputenv("LC_ALL", savedLocale);
        QVERIFY(songs->value);
        QCOMPARE(songs->value->size(), 3);
        const Track &first = songs->value->first();
        QCOMPARE(first.id, QStringLiteral("it:3301"));
        QCOMPARE(first.title, QStringLiteral("Harbour Lights"));
        QCOMPARE(first.artist, QStringLiteral("Lumen Tide"));
        QCOMPARE(first.duration, 214);
        QCOMPARE(first.genre, QStringLiteral("Electronic"));
        // Both sizes name the same picture and differ in the size part alone. What follows the
        // size, here "bb.png", is the same in both.
        QVERIFY(first.artwork.endsWith(QLatin1String("/img/3301/480x480bb.png")));
        QVERIFY(first.artworkLarge.endsWith(QLatin1String("/img/3301/1000x1000bb.png")));
        QCOMPARE(first.source, QStringLiteral("chart"));
        // A song keeps the artist credit from its own result, even where that is longer than the
        // searched name.
        QCOMPARE(songs->value->at(2).artist, QStringLiteral("Lumen Tide & Glass Harbour"));
        // Search answers also name pictures in the older "100x100-75.jpg" form: the same sizes.
        QVERIFY(songs->value->at(1).artwork.endsWith(QLatin1String("/img/3302/480x480-75.jpg")));
        QVERIFY(songs->value->at(1).artworkLarge.endsWith(QLatin1String("/img/3302/1000x1000-75.jpg")));

        const FakeServer::Request request = m_fakes->itunes.server().requestsTo(QStringLiteral("/search")).value(0);
        QCOMPARE(queryKeys(request), (QStringList{"term", "entity", "attribute", "limit", "country"}));
        QCOMPARE(request.queryItem(QStringLiteral("term")), QStringLiteral("Lumen Tide"));
        QCOMPARE(request.queryItem(QStringLiteral("entity")), QStringLiteral("song"));
        QCOMPARE(request.queryItem(QStringLiteral("attribute")), QStringLiteral("artistTerm"));
        QCOMPARE(request.queryItem(QStringLiteral("limit")), QStringLiteral("10"));
        QCOMPARE(request.queryItem(QStringLiteral("country")), QStringLiteral("gb"));
    }

    // Four results go in and two come out. The first has no song name and "odd" is no object, so
    // both are dropped. A missing artist is less serious: the searched name takes its place.
    void itunesResultsWithoutASongName()
    {
        m_fakes->itunes.server().route(
            "GET", QStringLiteral("/search"),
            FakeServer::Response::json("{\"results\":[{\"trackId\":1,\"artistName\":\"X\"},{\"trackId\":2,\"trackName\":\"No artist\"},"
                                       "\"odd\",{\"trackId\":3,\"trackName\":\"Plain\",\"artistName\":\"Y\",\"trackTimeMillis\":999}]}"));
        auto songs = finish(m_service->searchItunesSongs(QStringLiteral("Searched")));
        QVERIFY(songs->value);
        QCOMPARE(songs->value->size(), 2);
        QCOMPARE(songs->value->at(0).artist, QStringLiteral("Searched"));
        QCOMPARE(songs->value->at(0).artwork, QString());
        // Milliseconds are cut down to whole seconds, so 999 gives 0.
        QCOMPARE(songs->value->at(1).duration, 0);
        QCOMPARE(songs->value->at(1).genre, QString());
    }

    // Follows one lookup through its steps: a search for titles, then one summary request per
    // title that passes the name test, until a page about a musician turns up.
    void summarySkipsDisambiguationPages()
    {
        FakeServer &server = m_fakes->wikipedia.server();
        auto summary = finish(m_service->artistSummary(QStringLiteral("Lumen Tide")));
        QVERIFY(summary->value);
        QVERIFY(*summary->value);
        QVERIFY((*summary->value)->extract.startsWith(QLatin1String("Lumen Tide is an electronic band")));
        QCOMPARE((*summary->value)->pageUrl, server.url(QStringLiteral("/wiki/Lumen_Tide_%28band%29")).toString(QUrl::FullyEncoded));

        const FakeServer::Request search = server.requestsTo(QStringLiteral("/w/api.php")).value(0);
        QCOMPARE(queryKeys(search), (QStringList{"action", "list", "srsearch", "srlimit", "format"}));
        QCOMPARE(search.queryItem(QStringLiteral("srsearch")), QStringLiteral("Lumen Tide musician"));
        QCOMPARE(search.queryItem(QStringLiteral("srlimit")), QStringLiteral("5"));
        // The disambiguation page first, then the band; "Tidal lumen" fails the name test.
        QStringList summaries;
        // Leaves out the search itself and keeps the order of the rest, since the order in which
        // titles are tried is part of the check.
        for (const FakeServer::Request &request : server.requests()) {
            if (request.path != QLatin1String("/w/api.php"))
                summaries << request.encodedPath;
        }
        QCOMPARE(summaries, (QStringList{"/api/rest_v1/page/summary/Lumen_Tide",
                                         "/api/rest_v1/page/summary/Lumen_Tide_%28band%29"}));

        auto remembered = finish(m_service->artistSummary(QStringLiteral("lumen tide")));
        QCOMPARE((*remembered->value)->extract, (*summary->value)->extract);
        // One search and two summaries. The second lookup, in lower case, added nothing.
        QCOMPARE(server.requestCount(), 3);
    }

    // The first four pages each fail for their own reason, and the fifth would pass if it were
    // reached. They are a disambiguation page, an album, a page with a blank extract and an answer
    // that is no JSON object.
    void summaryTriesOnlyFourTitles()
    {
        FakeWikipedia &wikipedia = m_fakes->wikipedia;
        wikipedia.clearPages();
        wikipedia.addPage({"Kettle Smoke", "disambiguation", "", "Kettle Smoke may refer to:"});
        wikipedia.addPage({"Kettle Smoke (album)", "standard", "2019 album", "Kettle Smoke is a record released in 2019."});
        wikipedia.addPage({"Kettle Smoke (film)", "standard", "film", "   "});
        wikipedia.addPage({"Kettle Smokes", "standard", "English band", "Kettle Smokes are a band."});
        wikipedia.addPage({"Kettle Smoke (band)", "standard", "English band", "Kettle Smoke are a band from Leeds."});
        // Replaces the answer for this one page. A malformed summary uses up one of the four tries
        // but does not end the lookup with an error.
        wikipedia.server().route("GET", FakeWikipedia::summaryPath("Kettle Smokes"), FakeServer::Response::json("[\"not an object\"]"));

        auto summary = finish(m_service->artistSummary(QStringLiteral("Kettle Smoke")));
        QVERIFY(summary->value);
        QCOMPARE(*summary->value, std::nullopt);
        QCOMPARE(wikipedia.server().requestCount(FakeWikipedia::summaryPath("Kettle Smoke (band)")), 0);
        // One search plus four summaries.
        QCOMPARE(wikipedia.server().requestCount(), 5);
        finish(m_service->artistSummary(QStringLiteral("Kettle Smoke")));
        // Still 5 after asking again, so "nothing found" is remembered too, unlike a failure.
        QCOMPARE(wikipedia.server().requestCount(), 5);
    }

    // A title passes if it contains the asked name or is contained in it. Names made of signs
    // alone must fail: once the signs are gone nothing is left to compare, and an empty text is
    // contained in every other.
    void summaryNameTest_data()
    {
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("passes");
        QTest::newRow("bracketed word") << "AC/DC" << "AC/DC (band)" << true;
        QTest::newRow("title within the name") << "The Lumen Tide Collective" << "Lumen Tide" << true;
        QTest::newRow("name within the title") << "Moss" << "Marrow & Moss" << true;
        QTest::newRow("other name") << "Lumen Tide" << "Tidal lumen" << false;
        QTest::newRow("asked name of signs only") << "!!!" << "!!! (band)" << false;
        QTest::newRow("title of signs only") << "Lumen Tide" << "(...)" << false;
    }

    void summaryNameTest()
    {
        QFETCH(QString, asked);
        QFETCH(QString, title);
        QFETCH(bool, passes);
        FakeWikipedia &wikipedia = m_fakes->wikipedia;
        wikipedia.clearPages();
        wikipedia.addPage({title, "standard", "rock band", QStringLiteral("%1 is a band.").arg(title)});
        // The fixed search answer offers the row's title whatever was asked, so the name test
        // alone decides the outcome.
        wikipedia.server().route("GET", QStringLiteral("/w/api.php"),
                                 FakeServer::Response::json(QStringLiteral("{\"query\":{\"search\":[{\"title\":\"%1\"}]}}").arg(title).toUtf8()));
        auto summary = finish(m_service->artistSummary(asked));
        QVERIFY(summary->value);
        QCOMPARE(summary->value->has_value(), passes);
        // The name test comes before the summary request, so a rejected title costs nothing beyond
        // the search.
        QCOMPARE(wikipedia.server().requestCount(), passes ? 2 : 1);
        if (passes) {
            const QString encoded = wikipedia.server().requests().value(1).encodedPath;
            // One path component: the slash of AC/DC is encoded, blanks became underscores.
            QCOMPARE(encoded.section(QLatin1Char('/'), 0, 4), QStringLiteral("/api/rest_v1/page/summary"));
            // "AC/DC (band)" must arrive as AC%2FDC_%28band%29. A bare slash would split the title
            // into two path components. The title is copied first because replace changes the
            // string in place.
            QCOMPARE(encoded.section(QLatin1Char('/'), 5),
                     QString::fromLatin1(QUrl::toPercentEncoding(QString(title).replace(QLatin1Char(' '), QLatin1Char('_')))));
        }
    }

    void summaryRoleTestLooksAtTheFirst300Characters()
    {
        FakeWikipedia &wikipedia = m_fakes->wikipedia;
        wikipedia.clearPages();
        // Longer than the 300 characters that count, so the word "band" after it lies out of
        // reach. The description of that page is empty and cannot supply the word either.
        const QString padding(320, QLatin1Char('x'));
        wikipedia.addPage({"Glass Harbour", "standard", "", padding + QStringLiteral(" a band")});
        wikipedia.addPage({"Glass Harbour (DJ)", "standard", "Dutch DJ", "Glass Harbour plays records."});
        auto summary = finish(m_service->artistSummary(QStringLiteral("Glass Harbour")));
        QVERIFY(summary->value && *summary->value);
        // This is the extract of the second page, which shows that the first was passed over and
        // the lookup went on.
        QCOMPARE((*summary->value)->extract, QStringLiteral("Glass Harbour plays records."));
    }

    // The fake stands in for Wikipedia, so its host is the one a link must have. The scheme may be
    // http or https.
    void summaryPageLinkOnlyOnTheWikipediaHost_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("kept");
        QTest::newRow("http on the host") << "http://127.0.0.1/wiki/X" << true;
        QTest::newRow("https on the host") << "https://127.0.0.1/wiki/X" << true;
        QTest::newRow("another host") << "https://example.org/wiki/X" << false;
        // Begins with the right host but goes on, so a comparison of the first characters would
        // let it through. The whole host has to match.
        QTest::newRow("host as a prefix") << "https://127.0.0.1.example.org/wiki/X" << false;
        QTest::newRow("script") << "javascript:alert(1)" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("empty") << "" << false;
    }

    // A link that is turned down costs just the link: the extract is still returned, with an empty
    // pageUrl.
    void summaryPageLinkOnlyOnTheWikipediaHost()
    {
        QFETCH(QString, link);
        QFETCH(bool, kept);
        m_fakes->wikipedia.server().route(
            "GET", FakeWikipedia::summaryPath("Marrow & Moss"),
            FakeServer::Response::json(QStringLiteral("{\"type\":\"standard\",\"description\":\"Folk duo\",\"extract\":\"A duo.\","
                                                      "\"content_urls\":{\"desktop\":{\"page\":\"%1\"}}}").arg(link).toUtf8()));
        auto summary = finish(m_service->artistSummary(QStringLiteral("Marrow & Moss")));
        QVERIFY(summary->value && *summary->value);
        QCOMPARE((*summary->value)->extract, QStringLiteral("A duo."));
        QCOMPARE((*summary->value)->pageUrl, kept ? link : QString());
    }

    // Compare summaryTriesOnlyFourTitles: a page that does not fit leads on to the next title, but
    // a failed request stops the lookup with its error.
    void summaryFailureEndsTheLookupAndIsNotRemembered()
    {
        FakeServer &server = m_fakes->wikipedia.server();
        server.route("GET", FakeWikipedia::summaryPath("Lumen Tide"), FakeServer::Response::json("{}", 500));
        auto failed = finish(m_service->artistSummary(QStringLiteral("Lumen Tide")));
        QCOMPARE(failed->errorAs<HttpError>()->message(), QStringLiteral("HTTP 500"));
        // The band page would have given a summary, so a count of 0 shows that the lookup stopped
        // at the failure.
        QCOMPARE(server.requestCount(FakeWikipedia::summaryPath("Lumen Tide (band)")), 0);
        // With a disambiguation page in place of the error, the same lookup now moves on to the
        // band page.
        server.route("GET", FakeWikipedia::summaryPath("Lumen Tide"),
                     FakeServer::Response::json("{\"type\":\"disambiguation\",\"extract\":\"x\"}"));
        auto summary = finish(m_service->artistSummary(QStringLiteral("Lumen Tide")));
        QVERIFY(summary->value && *summary->value);
        // The second lookup searched again from the start, so neither the failure nor the earlier
        // list of titles was reused.
        QCOMPARE(server.requestCount(QStringLiteral("/w/api.php")), 2);
    }
};

// Runs the tests under a QCoreApplication, which gives them an event loop without needing a
// display. The moc include after it is required because a class with Q_OBJECT is defined in this
// source file and not in a header.
QTEST_GUILESS_MAIN(MetadataServiceTest)
#include "metadata_service_test.moc"
