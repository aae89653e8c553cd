/*
 * Checks the catalogue calls of SpotifyClient (search, best match, artist lookup, releases, top
 * tracks) against a fake Web API. A test builds a CatalogueRig and calls start(), which links the
 * account, lets the library load end and empties the request log. It then sets the fake's answers,
 * limits or failures, drives a client coroutine to its end through run(), and compares the probe's
 * value or error, and often the logged requests, with what it expects. Answers must be set before
 * run(), because run() does not return until the task ends or the wait gives up.
 */
#include "spotify/api/spotify_api_error.h"
#include "spotify/library/spotify_client.h"
#include "support/fakes/spotify/linked_spotify_rig.h"
#include "support/task_probe.h"

#include <QTest>

#include <boost/json/array.hpp>

#include <memory>

namespace {

using Api = FakeSpotifyWebApi;

// The client stays null until start() has linked the account, so a test must not use it before
// then.
struct CatalogueRig : LinkedSpotifyRig {
    std::unique_ptr<SpotifyClient> client;

    // Gives false if linking fails or the load is still running when the wait ends. A load that
    // ended in an error also gives true, since any status but loading ends the wait.
    bool start()
    {
        if (!link())
            return false;
        client = std::make_unique<SpotifyClient>(*account, clock);
        const bool loaded = waitUntil([this] { return client->status() != LibraryStatus::loading; });
        // Linking and loading the library may log requests of their own. Clearing them lets the
        // tests read requests().first() and requestCount() as the traffic of their own calls.
        api.clearRequests();
        return loaded;
    }

    // The wait runs the event loop while the client still exists, so that work already queued can
    // end. The client was built from the rig's account and clock, so it has to go before them.
    ~CatalogueRig()
    {
        QTest::qWait(20);
        client.reset();
    }

    // Runs the event loop until the task ends. A timeout gives a warning and not a failure, and
    // the probe comes back as it stands, so the test has to check the error or value itself.
    template<typename T>
    std::shared_ptr<TaskProbe<T>> run(QCoro::Task<T> task)
    {
        auto probe = startProbe(std::move(task));
        if (!waitUntil([&] { return probe->done; }))
            qWarning("The task did not end");
        return probe;
    }

    // Gives one value per request to the path, in the order sent, so a list such as 10, 5 shows a
    // retry. The values are decoded, unlike request.query, so spaces and quotes can be compared as
    // written.
    QStringList asked(const QString &path, const QString &key) const
    {
        QStringList values;
        for (const Api::Request &request : api.requestsTo(path))
            values.append(request.formItem(key));
        return values;
    }
};

// The tracks all share one title, so tests tell them apart by id and artists. The id "ours" comes
// back from the client as the uri spotify:track:ours.
boost::json::array tracks(std::initializer_list<std::pair<const char *, QStringList>> entries)
{
    boost::json::array list;
    for (const auto &[id, artists] : entries)
        list.push_back(Api::catalogueTrack(QString::fromLatin1(id), QStringLiteral("Night Drive"), artists));
    return list;
}

} // namespace

class SpotifyCatalogueTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs the function of the same name without _data once for each row here, so the
    // column names and types must match its QFETCH lines.
    void searchStepsDownRefusedPageSizes_data()
    {
        // maxLimit is the largest page size the fake takes, limits the sizes the client should ask
        // for in order, and found the number of tracks it should return.
        QTest::addColumn<int>("maxLimit");
        QTest::addColumn<QStringList>("limits");
        QTest::addColumn<int>("found");
        // The Web API's own limit since February 2026 is 10: the first size asked for.
        QTest::newRow("10 taken") << 10 << QStringList{"10"} << 3;
        QTest::newRow("more allowed, 10 still asked for") << 50 << QStringList{"10"} << 3;
        // A maximum of 7 refuses 10 but takes 5, so the second request brings the tracks.
        QTest::newRow("down to 5") << 7 << QStringList{"10", "5"} << 3;
        // After 5 no smaller size is tried. The search then ends with an empty list, not with an
        // error.
        QTest::newRow("all refused") << 4 << QStringList{"10", "5"} << 0;
    }
    void searchStepsDownRefusedPageSizes()
    {
        QFETCH(int, maxLimit);
        QFETCH(QStringList, limits);
        QFETCH(int, found);
        CatalogueRig rig;
        QVERIFY(rig.start());
        boost::json::array items = tracks({{"t1", {"Alpha"}}, {"t2", {"Beta"}}, {"t3", {"Gamma"}}});
        // An entry that is no object must be skipped without spoiling the rest: four items go in
        // and three tracks come out.
        items.push_back("not an object");
        rig.api.setSearchResults(QStringLiteral("track"), QStringLiteral("night drive & co"), items);
        rig.api.setMaxCatalogueLimit(maxLimit);

        auto probe = rig.run(rig.client->searchTracks(QStringLiteral("night drive & co")));
        QVERIFY(!probe->error);
        QCOMPARE(probe->value->size(), found);
        QCOMPARE(rig.asked(QStringLiteral("/v1/search"), QStringLiteral("limit")), limits);
        // Form-encoded, in the order q, type, limit.
        QCOMPARE(rig.api.requests().first().query, QStringLiteral("q=night+drive+%26+co&type=track&limit=10"));
    }

    // A refused limit leads to a smaller page, but a 500 does not: the search ends after one
    // request and the caller gets the error.
    void searchPassesOtherErrorsOn()
    {
        CatalogueRig rig;
        QVERIFY(rig.start());
        rig.api.failNext(QStringLiteral("/v1/search"), Api::status(500));
        auto probe = rig.run(rig.client->searchTracks(QStringLiteral("anything")));
        QVERIFY(probe->errorAs<SpotifyApiError>());
        QCOMPARE(rig.api.requestCount(QStringLiteral("/v1/search")), 1);
    }

    void bestMatchPrefersThePrimaryArtist()
    {
        CatalogueRig rig;
        QVERIFY(rig.start());
        // Only the first name of "Alpha Vale & Beta, Gamma" goes into the query, so the string is
        // cut at the "&".
        const QString first = QStringLiteral("track:\"Night Drive\" artist:\"Alpha Vale\"");
        rig.api.setSearchResults(QStringLiteral("track"), first,
                                 tracks({{"other", {"Someone Else"}}, {"ours", {"Guest", "ALPHA VALE"}}}));
        auto probe = rig.run(rig.client->findBestMatch(QStringLiteral("Night Drive"), QStringLiteral("Alpha Vale & Beta, Gamma")));
        QVERIFY(!probe->error);
        QVERIFY(*probe->value);
        QCOMPARE((*probe->value)->uri, QStringLiteral("spotify:track:ours"));
        // The first query found a match, so the plain second query must not appear in the log.
        QCOMPARE(rig.asked(QStringLiteral("/v1/search"), QStringLiteral("q")), QStringList{first});
        QCOMPARE(rig.asked(QStringLiteral("/v1/search"), QStringLiteral("limit")), QStringList{"5"});
    }

    // Results are set for the plain query alone, so the fielded one comes back empty and the
    // second is tried. No artist there matches either, and the first item is taken rather than
    // none.
    void bestMatchFallsBackToTheFirstItemAndTheSecondQuery()
    {
        CatalogueRig rig;
        QVERIFY(rig.start());
        rig.api.setSearchResults(QStringLiteral("track"), QStringLiteral("Night Drive Alpha"),
                                 tracks({{"first", {"Nobody"}}, {"second", {"Also Nobody"}}}));
        auto probe = rig.run(rig.client->findBestMatch(QStringLiteral("Night Drive"), QStringLiteral("Alpha")));
        QVERIFY(!probe->error);
        QCOMPARE((*probe->value)->uri, QStringLiteral("spotify:track:first"));
        QCOMPARE(rig.asked(QStringLiteral("/v1/search"), QStringLiteral("q")),
                 (QStringList{QStringLiteral("track:\"Night Drive\" artist:\"Alpha\""), QStringLiteral("Night Drive Alpha")}));

        auto none = rig.run(rig.client->findBestMatch(QStringLiteral("Nothing"), QStringLiteral("Nobody")));
        QVERIFY(!none->error);
        // The value is an optional inside the probe's optional. The outer star reads the task's
        // result, and the inner one is empty when nothing was found.
        QVERIFY(!*none->value);
    }

    // A failed search is turned into "no match" here, where searchTracks would pass the same 500
    // to its caller.
    void bestMatchGivesNoneOnAFailedRequest()
    {
        CatalogueRig rig;
        QVERIFY(rig.start());
        rig.api.failNext(QStringLiteral("/v1/search"), Api::status(500));
        auto probe = rig.run(rig.client->findBestMatch(QStringLiteral("Night Drive"), QStringLiteral("Alpha")));
        QVERIFY(!probe->error);
        QVERIFY(!*probe->value);
        QCOMPARE(rig.api.requestCount(QStringLiteral("/v1/search")), 1); // the second query is not tried
    }

    void findArtistPrefersTheSameNameInAnyCase()
    {
        CatalogueRig rig;
        QVERIFY(rig.start());
        boost::json::array items;
        boost::json::object noId = Api::catalogueArtist(QString(), QStringLiteral("alpha vale"));
        // This entry has the very name searched for and comes first, but without an id it can't be
        // used. It must lose to a2 below, and to a1 when no name is equal.
        noId.erase("id");
        items.push_back(noId);
        items.push_back(Api::catalogueArtist(QStringLiteral("a1"), QStringLiteral("Alpha Valentine")));
        items.push_back(Api::catalogueArtist(QStringLiteral("a2"), QStringLiteral("Alpha VALE")));
        rig.api.setSearchResults(QStringLiteral("artist"), QStringLiteral("alpha vale"), items);
        auto probe = rig.run(rig.client->findArtist(QStringLiteral("alpha vale")));
        QVERIFY(!probe->error);
        QCOMPARE((*probe->value)->name, QStringLiteral("Alpha VALE"));

        auto first = rig.run(rig.client->findArtist(QStringLiteral("unknown")));
        QVERIFY(!*first->value);
        // No artist is called "alp", so the first entry with an id is taken: a1, not the one
        // without an id before it.
        rig.api.setSearchResults(QStringLiteral("artist"), QStringLiteral("alp"), items);
        auto fallback = rig.run(rig.client->findArtist(QStringLiteral("alp")));
        QCOMPARE((*fallback->value)->name, QStringLiteral("Alpha Valentine"));
        QCOMPARE(rig.asked(QStringLiteral("/v1/search"), QStringLiteral("type")).first(), QStringLiteral("artist"));
    }

    // Of two releases whose names differ only in case, the earlier stays. r2 falls to r1 and the
    // number 42 is skipped, which leaves r1 and r3.
    void releasesDropLaterNamesAndStepDown()
    {
        CatalogueRig rig;
        QVERIFY(rig.start());
        boost::json::array releases;
        releases.push_back(Api::catalogueAlbum(QStringLiteral("r1"), QStringLiteral("Blue Hours")));
        releases.push_back(Api::catalogueAlbum(QStringLiteral("r2"), QStringLiteral("BLUE HOURS")));
        releases.push_back(42);
        releases.push_back(Api::catalogueAlbum(QStringLiteral("r3"), QStringLiteral("Red Hours")));
        rig.api.setArtistReleases(QStringLiteral("art/1"), releases);
        // The first request asks for 10 and is refused, the second asks for 5, hence the two
        // logged requests below.
        rig.api.setMaxCatalogueLimit(5);
        auto probe = rig.run(rig.client->artistReleases(QStringLiteral("art/1")));
        QVERIFY(!probe->error);
        QCOMPARE(probe->value->size(), 2);
        QCOMPARE(probe->value->at(0).id, QStringLiteral("r1"));
        QVERIFY(probe->value->at(0).isAlbum);
        QCOMPARE(probe->value->at(1).name, QStringLiteral("Red Hours"));
        const QList<Api::Request> asked = rig.api.requestsTo(QStringLiteral("/v1/artists/art/1/albums"));
        QCOMPARE(asked.size(), 2);
        // The slash in the id must be encoded, or it would split the id into two path segments.
        // requestsTo() goes by the decoded path.
        QCOMPARE(asked.last().encodedPath, QStringLiteral("/v1/artists/art%2F1/albums"));
        QCOMPARE(asked.first().query, QStringLiteral("include_groups=album,single&limit=10"));
        QCOMPARE(asked.last().query, QStringLiteral("include_groups=album,single&limit=5"));

        // Within the Web API's limit the first size is taken.
        rig.api.setMaxCatalogueLimit(10);
        rig.api.clearRequests();
        auto within = rig.run(rig.client->artistReleases(QStringLiteral("art/1"), QStringLiteral("single")));
        QCOMPARE(within->value->size(), 2);
        QCOMPARE(rig.api.requestCount(), 1);
        QCOMPARE(rig.api.requests().first().query, QStringLiteral("include_groups=single&limit=10"));

        // An artist the fake does not know gives an empty list, not an error.
        auto missing = rig.run(rig.client->artistReleases(QStringLiteral("nobody"), QStringLiteral("single")));
        QVERIFY(!missing->error);
        QVERIFY(missing->value->isEmpty());
    }

    // The two reads treat an unknown artist differently: the top tracks come back empty without an
    // error, while fetchArtist passes the API error on.
    void topTracksAndArtistRecord()
    {
        CatalogueRig rig;
        QVERIFY(rig.start());
        rig.api.setDevelopmentMode(false); // an app whose top-tracks listing is still served
        rig.api.setArtistTopTracks(QStringLiteral("a1"), tracks({{"top1", {"Alpha"}}, {"top2", {"Alpha"}}}));
        rig.api.setArtist(QStringLiteral("a1"), Api::catalogueArtist(QStringLiteral("a1"), QStringLiteral("Alpha")));
        auto top = rig.run(rig.client->artistTopTracks(QStringLiteral("a1")));
        QCOMPARE(top->value->size(), 2);
        QCOMPARE(rig.api.requestsTo(QStringLiteral("/v1/artists/a1/top-tracks")).first().query,
                 QStringLiteral("market=from_token"));
        auto noTop = rig.run(rig.client->artistTopTracks(QStringLiteral("gone")));
        QVERIFY(!noTop->error);
        QVERIFY(noTop->value->isEmpty());

        auto artist = rig.run(rig.client->fetchArtist(QStringLiteral("a1")));
        QCOMPARE(artist->value->name, QStringLiteral("Alpha"));
        auto gone = rig.run(rig.client->fetchArtist(QStringLiteral("gone")));
        QVERIFY(gone->errorAs<SpotifyApiError>());
    }

    // A 403 or 404 for the listing leads to a search by the artist's name. A 500 does not, and the
    // result is empty.
    void topTracksFromASearchWhereTheListingIsRefused_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("uris");
        QTest::newRow("403, as development mode answers") << 403 << QStringList{"spotify:track:s1", "spotify:track:s3"};
        QTest::newRow("404") << 404 << QStringList{"spotify:track:s1", "spotify:track:s3"};
        QTest::newRow("another refusal") << 500 << QStringList();
    }

    void topTracksFromASearchWhereTheListingIsRefused()
    {
        QFETCH(int, status);
        QFETCH(QStringList, uris);
        CatalogueRig rig;
        QVERIFY(rig.start());
        const QString id = QStringLiteral("id-alphavale"); // the id catalogueTrack gives the artist "Alpha Vale"
        // With development mode off, the refusal set by failNext is the one the row asks for.
        rig.api.setDevelopmentMode(false);
        rig.api.failNext(QStringLiteral("/v1/artists/id-alphavale/top-tracks"),
                         status == 403 ? Api::forbidden(false) : status == 404 ? Api::notFound() : Api::status(status));
        // Development mode's artist: no followers, genres or popularity.
        rig.api.setArtist(id, Api::catalogueArtist(id, QStringLiteral("Alpha Vale")));
        rig.api.setSearchResults(QStringLiteral("track"), QStringLiteral("artist:\"Alpha Vale\""),
                                 tracks({{"s1", {"Alpha Vale"}}, {"cover", {"Someone Else"}}, {"s3", {"Guest", "Alpha Vale"}}}));
        auto top = rig.run(rig.client->artistTopTracks(id));
        QVERIFY(!top->error);
        QStringList found;
        for (const Track &track : *top->value)
            found << track.uri;
        QCOMPARE(found, uris);
        // For the 500 row there must be no search at all, and the rest of the test does not apply.
        if (uris.isEmpty()) {
            QCOMPARE(rig.api.requestCount(QStringLiteral("/v1/search")), 0);
            return;
        }
        QCOMPARE(rig.asked(QStringLiteral("/v1/search"), QStringLiteral("limit")), QStringList{"10"});

        // In development mode the listing is refused every time; a search that fails gives nothing.
        rig.api.setDevelopmentMode(true);
        rig.api.failNext(QStringLiteral("/v1/search"), Api::status(500));
        auto failed = rig.run(rig.client->artistTopTracks(id));
        QVERIFY(!failed->error);
        QVERIFY(failed->value->isEmpty());
        // The failed search is not remembered as an answer: the next call searches again and finds
        // s1 and s3.
        auto again = rig.run(rig.client->artistTopTracks(id));
        QCOMPARE(again->value->size(), 2);
    }

    // A Spotify track is its own match and costs no request. A track from another source is looked
    // up by title and artist, here with results for the plain second query only.
    void matchForConnectDevices()
    {
        CatalogueRig rig;
        QVERIFY(rig.start());
        Track spotify;
        spotify.id = QStringLiteral("sp:x");
        spotify.source = QStringLiteral("spotify");
        auto same = rig.run(rig.client->spotifyMatchFor(spotify));
        QCOMPARE((*same->value)->id, QStringLiteral("sp:x"));
        QCOMPARE(rig.api.requestCount(), 0);

        Track chart;
        chart.title = QStringLiteral("Night Drive");
        chart.artist = QStringLiteral("Alpha");
        chart.source = QStringLiteral("chart");
        rig.api.setSearchResults(QStringLiteral("track"), QStringLiteral("Night Drive Alpha"), tracks({{"m1", {"Alpha"}}}));
        auto match = rig.run(rig.client->spotifyMatchFor(chart));
        QCOMPARE((*match->value)->uri, QStringLiteral("spotify:track:m1"));

        rig.api.setMaxCatalogueLimit(1); // a refused limit passes out of findBestMatch
        auto refused = rig.run(rig.client->spotifyMatchFor(chart));
        // findBestMatch lets a refused limit through, so spotifyMatchFor has to catch it. The
        // caller sees "no match" and no error.
        QVERIFY(!refused->error);
        QVERIFY(!*refused->value);
    }
};

// This main runs a QCoreApplication, which gives the timers and network calls an event loop
// without a display. The .moc include below is needed because the Q_OBJECT class is declared in a
// .cpp file.
QTEST_GUILESS_MAIN(SpotifyCatalogueTest)
#include "spotify_catalogue_test.moc"
