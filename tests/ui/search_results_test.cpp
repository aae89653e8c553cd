// The search behind the results (Audius alone, or Spotify and Audius side by side while Spotify
// is linked; the text sent so that it cannot change either query; one failing side), the results'
// state (a search overtaken by a newer one or by "Try again" never shows, the same query does not
// search again, the sections after the top result), and Explore showing the results from the
// fake catalogue: a tap plays the whole results list from its song.

#include "app/store/app_store.h"
#include "support/fakes/audius/fake_audius.h"
#include "support/feed_plan_text.h"
#include "support/page_window.h"
#include "support/quick_items.h"
#include "support/records/test_records.h"
#include "support/store_fixture.h"
#include "support/task_probe.h"
#include "ui/browse/catalogue_search.h"
#include "ui/browse/feed_section_planner.h"
#include "ui/browse/search_results_state.h"

#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QTest>
#include <QUrlQuery>
#include <QtQuickTest/quicktest.h>

#include <functional>
#include <memory>

// Three layers are tested with shared helpers. The lowest runs the combined search through
// Catalogue and reads its outcome from a probe. The middle drives a SearchResultsState with
// TimedSearch, whose answers come due on a manual clock, so overlapping searches can be ordered to
// the millisecond. The top loads the Explore page in a window and presses its items. In the upper
// two, the store's runSearch or a retry starts a search, and the state turns its answer into a
// status, a track list and sections. The fakes have to be told how to answer before the search
// that should meet that answer.
Q_IMPORT_QML_PLUGIN(Tallowen_CorePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_KitPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_BrowsePlugin)

namespace {

// The id and the URI both derive from the number: 1 gives sp1 and spotify:track:sp1. The source is
// what the tests use to tell the two services' songs apart.
Track spotifySong(int number)
{
    const QString id = QStringLiteral("sp%1").arg(number);
    return testSong(id, {.title = QStringLiteral("Spotify song %1").arg(number), .artist = QStringLiteral("Mira Sol"),
                         .source = QStringLiteral("spotify"), .seconds = 201, .uri = QStringLiteral("spotify:track:") + id});
}

// Numbered from zero, so songs("slow", 4) has the ids slow0 to slow3. The prefix lets a comparison
// of ids tell whose answer is showing.
QList<Track> songs(const QString &prefix, int count)
{
    QList<Track> list;
    for (int i = 0; i < count; ++i)
        list << testSong(prefix + QString::number(i), {.artist = QStringLiteral("Ana"), .seconds = 180});
    return list;
}

// Order is kept, so comparing two of these lists checks the sequence of the songs as well as their
// presence.
QStringList ids(const QList<Track> &tracks)
{
    QStringList list;
    for (const Track &track : tracks)
        list << track.id;
    return list;
}

// A store on a fake Audius catalogue (which the store's own Audius client reaches) and a fake
// Spotify library, linked or not.
struct Catalogue {
    explicit Catalogue(bool linked)
    {
        // The fake's address has to be in the environment before the fixture creates the store,
        // because the store's Audius client finds it there.
        audius.exportEnvironment();
        fixture = std::make_unique<StoreFixture>();
        store = &fixture->startPastGates();
        if (linked && !fixture->linkSpotify())
            qWarning("Spotify did not link");
    }
    ~Catalogue()
    {
        // The store goes first, while the variable and the fake server still exist. Unsetting the
        // variable afterwards keeps the address from reaching a later test. The server goes last:
        // audius is declared before fixture, and members are destroyed in reverse order.
        fixture.reset();
        qunsetenv("TALLOWEN_AUDIUS_URL");
    }

    // qWaitFor keeps the event loop running for up to 10 seconds, so network replies can arrive
    // while the probe follows the search. A timeout gives just a warning and the probe is returned
    // all the same, so check its value or error before reading a result.
    std::shared_ptr<TaskProbe<CatalogueSearch::Result>> search(const QString &text)
    {
        auto probe = startProbe(CatalogueSearch::run(*store, text));
        if (!QTest::qWaitFor([&] { return probe->done; }, 10000))
            qWarning("the search did not end");
        return probe;
    }
    // Replaces the fake's answer on the track search route with a server error, so call it before
    // searching. Without this or the empty answer below, the fake catalogue replies with its own
    // songs.
    void failAudius() { audius.server().route("GET", QStringLiteral("/v1/tracks/search"), FakeServer::Response::json("{}", 500)); }
    void answerAudiusWithNothing()
    {
        audius.server().route("GET", QStringLiteral("/v1/tracks/search"), FakeServer::Response::json(R"({"data":[]})"));
    }
    QUrlQuery lastAudiusQuery()
    {
        const QList<FakeServer::Request> asked = audius.server().requestsTo(QStringLiteral("/v1/tracks/search"));
        // With no request recorded this is an empty query, so a comparison fails normally; last()
        // must not be called on an empty list.
        return asked.isEmpty() ? QUrlQuery() : QUrlQuery(asked.last().query);
    }

    FakeAudius audius;
    std::unique_ptr<StoreFixture> fixture;
    AppStore *store = nullptr;
};

// A search of the test's own that answers after `delays[query]` ms on the fixture's clock.
struct TimedSearch {
    // A reference, so the fixture that owns the clock has to be declared before the TimedSearch
    // and outlive it.
    ManualClock &clock;
    QHash<QString, qint64> delays;
    QHash<QString, QList<Track>> answers;
    QSet<QString> failing;
    // Filled when a search starts, before its delay, so searches that are overtaken later are
    // counted too.
    QStringList asked;

    SearchResultsState::Search function()
    {
        // The closure keeps a pointer to this TimedSearch, which therefore must outlive the state
        // holding the function; the tests declare it first. The query is taken by value so that
        // the coroutine has its own copy after the sleep.
        return [this](QString query) -> QCoro::Task<CatalogueSearch::Result> {
            asked << query;
            co_await clock.sleep(delays.value(query, 0));
            // Failure and answer are looked up after the sleep, so a change made while a search is
            // pending affects that search too. A query without entries has a delay of 0 and finds
            // nothing.
            if (failing.contains(query))
                throw std::runtime_error("The catalogue is away.");
            co_return CatalogueSearch::Result{answers.value(query), {}};
        };
    }
};

// Explore in a window over a store on the fake Audius catalogue, its Player a fake.
struct ExploreScene {
    explicit ExploreScene(bool linked = false)
        : catalogue(linked)
        , view(*catalogue.store, catalogue.fixture->clock, QSize(1300, 1000))
    {
        // If the page does not load, results stays null, which is why the tests check it before
        // use.
        if (view.load(QUrl(QStringLiteral("qrc:/Tallowen/Browse/ExplorePage.qml"))))
            results = view.state<SearchResultsState>("search");
    }

    QList<QQuickItem *> shown(const QString &name) const { return view.shown(name); }

    // Declared before view, which is built from this catalogue's store and clock and has to be
    // destroyed before them.
    Catalogue catalogue;
    PageWindow view;
    SearchResultsState *results = nullptr;
};

void settle(ManualClock &clock, qint64 ms)
{
    // Advancing brings sleeps to their end; handling events afterwards runs whatever that queued,
    // so the next check sees the effect.
    clock.advance(ms);
    QCoreApplication::processEvents();
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// test it is named after. A failed QVERIFY or QCOMPARE returns from its slot, so a check placed
// first guards the dereferences after it.
class SearchResultsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void withoutSpotifyOnlyAudiusIsSearched()
    {
        Catalogue catalogue(false);
        const auto found = catalogue.search(QStringLiteral("Lumen Tide"));
        QVERIFY(found->value);
        QVERIFY(!found->value->tracks.isEmpty());
        for (const Track &track : found->value->tracks)
            QCOMPARE(track.artist, QStringLiteral("Lumen Tide"));
        QCOMPARE(catalogue.lastAudiusQuery().queryItemValue(QStringLiteral("limit")), QStringLiteral("60"));
        // Spotify is not even asked while it is not linked, as opposed to being asked and its
        // songs left out.
        QVERIFY(catalogue.fixture->spotifyClient->searches.isEmpty());
    }

    void whileLinkedSpotifysSongsComeFirst()
    {
        Catalogue catalogue(true);
        catalogue.fixture->spotifyClient->searchResults = {spotifySong(1), spotifySong(2)};
        const auto found = catalogue.search(QStringLiteral("Lumen Tide"));
        QVERIFY(found->value);
        const QList<Track> &tracks = found->value->tracks;
        // Spotify has two songs here, so a third proves that Audius contributed and that the loop
        // below has something to check.
        QVERIFY(tracks.size() > 2);
        QCOMPARE(tracks.at(0).id, QStringLiteral("sp1"));
        QCOMPARE(tracks.at(1).id, QStringLiteral("sp2"));
        for (qsizetype i = 2; i < tracks.size(); ++i)
            QCOMPARE(tracks.at(i).source, QStringLiteral("audius"));
        QVERIFY(found->value->failures.isEmpty());
        QCOMPARE(catalogue.fixture->spotifyClient->searches, QStringList{QStringLiteral("\"Lumen Tide\"")});
        QCOMPARE(catalogue.lastAudiusQuery().queryItemValue(QStringLiteral("limit")), QStringLiteral("60"));
    }

    // Quotes, backslashes, field names and the characters of an address stay words of the text.
    void theTextCannotChangeEitherQuery()
    {
        Catalogue catalogue(true);
        // Quotes and a backslash could end or alter Spotify's quoted phrase, and artist: could
        // become a field filter. In an address, & starts another parameter, # cuts off the rest, +
        // may be read as a space and %41 as the letter A.
        const QString text = QStringLiteral("say \"hi\" \\ artist:x & limit=1 #2 +3 %41");
        catalogue.search(text);
        // The whole text is sent as one quoted phrase. Inside it a quote gains a backslash and a
        // backslash is doubled; the rest goes through unchanged.
        QCOMPARE(catalogue.fixture->spotifyClient->searches,
                 QStringList{QStringLiteral("\"say \\\"hi\\\" \\\\ artist:x & limit=1 #2 +3 %41\"")});
        const QUrlQuery asked = catalogue.lastAudiusQuery();
        // Full decoding undoes the percent-encoding. Had the text's own %41 been sent without
        // encoding its percent sign, it would come back as A and the comparison would fail.
        QCOMPARE(asked.queryItemValue(QStringLiteral("query"), QUrl::FullyDecoded), text);
        // All values of the key are compared, so the limit=1 inside the text would be noticed if
        // it arrived as a second limit.
        QCOMPARE(asked.allQueryItemValues(QStringLiteral("limit")), QStringList{QStringLiteral("60")});
        QStringList keys;
        for (const auto &[key, value] : asked.queryItems())
            keys << key;
        keys.sort();
        QCOMPARE(keys, (QStringList{QStringLiteral("app_name"), QStringLiteral("limit"), QStringLiteral("query")}));
    }

    // A failing side becomes a notice when the other side found songs, but fails the whole search
    // when there are none to show, even if the other side answered properly with nothing. Failure
    // rows leave the notice blank because the test returns before comparing it.
    void oneSideFailing_data()
    {
        QTest::addColumn<bool>("linked");
        QTest::addColumn<bool>("spotifyFails");
        QTest::addColumn<bool>("spotifyFinds");
        QTest::addColumn<QString>("audius"); // "finds", "nothing" or "fails"
        QTest::addColumn<QString>("outcome"); // "spotify", "audius", "both", "empty" or "failure"
        // The sentence of the side that failed, shown with the other side's songs.
        QTest::addColumn<QString>("notice");
        const QString spotifyAway = QStringLiteral("Spotify: No internet connection. Try again.");
        const QString audiusAway = QStringLiteral("Audius: Audius couldn\u2019t answer right now. Try again later.");
        QTest::newRow("Spotify fails, Audius finds") << true << true << false << "finds" << "audius" << spotifyAway;
        QTest::newRow("Audius fails, Spotify finds") << true << false << true << "fails" << "spotify" << audiusAway;
        QTest::newRow("both fail") << true << true << false << "fails" << "failure" << "";
        QTest::newRow("Spotify finds nothing, Audius fails") << true << false << false << "fails" << "failure" << "";
        QTest::newRow("neither finds anything") << true << false << false << "nothing" << "empty" << "";
        // Spotify has a song ready in this row, so the failure also shows that an unlinked library
        // does not fill in for Audius.
        QTest::newRow("not linked, Audius fails") << false << false << true << "fails" << "failure" << "";
        QTest::newRow("both find") << true << false << true << "finds" << "both" << "";
    }

    void oneSideFailing()
    {
        QFETCH(bool, linked);
        QFETCH(bool, spotifyFails);
        QFETCH(bool, spotifyFinds);
        QFETCH(QString, audius);
        QFETCH(QString, outcome);
        QFETCH(QString, notice);
        Catalogue catalogue(linked);
        if (spotifyFinds)
            catalogue.fixture->spotifyClient->searchResults = {spotifySong(1)};
        if (spotifyFails)
            catalogue.fixture->spotifyClient->searchError = QStringLiteral("No internet connection. Try again.");
        if (audius == QLatin1String("fails"))
            catalogue.failAudius();
        if (audius == QLatin1String("nothing"))
            catalogue.answerAudiusWithNothing();
        const auto found = catalogue.search(QStringLiteral("Lumen Tide"));
        if (outcome == QLatin1String("failure")) {
            // When the search fails as a whole, the probe holds an error; the failure of one side
            // travels inside the result instead.
            QVERIFY(found->error);
            return;
        }
        QVERIFY(found->value);
        // Distinct sources in order of first appearance, so the "both" case also checks that
        // Spotify's songs lead.
        QStringList sources;
        for (const Track &track : found->value->tracks) {
            if (!sources.contains(track.source))
                sources << track.source;
        }
        if (outcome == QLatin1String("empty"))
            QCOMPARE(sources, QStringList());
        if (outcome == QLatin1String("spotify"))
            QCOMPARE(sources, QStringList{QStringLiteral("spotify")});
        if (outcome == QLatin1String("audius"))
            QCOMPARE(sources, QStringList{QStringLiteral("audius")});
        if (outcome == QLatin1String("both"))
            QCOMPARE(sources, (QStringList{QStringLiteral("spotify"), QStringLiteral("audius")}));
        // A blank notice in the row stands for an empty list, so an unexpected failure beside
        // found songs is caught as well.
        QStringList notices;
        for (const CatalogueSearch::Failure &failure : found->value->failures)
            notices << failure.service + QStringLiteral(": ") + failure.message;
        QCOMPARE(notices, notice.isEmpty() ? QStringList() : QStringList{notice});
    }

    void aSearchOvertakenByANewerOneNeverShows()
    {
        StoreFixture fixture;
        AppStore &store = fixture.startPastGates();
        TimedSearch search{fixture.clock, {}, {}, {}, {}};
        search.delays = {{QStringLiteral("slow"), 300}, {QStringLiteral("quick"), 50}};
        search.answers = {{QStringLiteral("slow"), songs(QStringLiteral("slow"), 4)},
                          {QStringLiteral("quick"), songs(QStringLiteral("quick"), 3)}};
        SearchResultsState results;
        results.setSearch(search.function());
        results.setStore(&store);
        QCOMPARE(results.status(), QStringLiteral("none"));

        store.runSearch(QStringLiteral("slow"));
        QCOMPARE(results.status(), QStringLiteral("searching"));
        store.runSearch(QStringLiteral("quick"));
        QCOMPARE(results.status(), QStringLiteral("searching"));
        // At 50 ms quick is due while slow still has 250 ms to go. The later step of 300 takes the
        // clock to 350, past the end of slow.
        settle(fixture.clock, 50);
        QCOMPARE(results.status(), QStringLiteral("found"));
        QCOMPARE(ids(results.list()->tracks()), ids(songs(QStringLiteral("quick"), 3)));
        // The slow answer comes after and is dropped.
        settle(fixture.clock, 300);
        QCOMPARE(results.query(), QStringLiteral("quick"));
        QCOMPARE(ids(results.list()->tracks()), ids(songs(QStringLiteral("quick"), 3)));
        QCOMPARE(search.asked, (QStringList{QStringLiteral("slow"), QStringLiteral("quick")}));

        // The same query again starts nothing; an empty one goes back to the feed.
        store.runSearch(QStringLiteral("quick"));
        QCOMPARE(search.asked.size(), 2);
        store.runSearch(QStringLiteral("  "));
        // Checked without moving the clock, since a blank query resets the state at once.
        QCOMPARE(results.status(), QStringLiteral("none"));
        QVERIFY(!results.active());
        QCOMPARE(results.list()->count(), 0);
    }

    void tryAgainReplacesTheFailedSearch()
    {
        StoreFixture fixture;
        AppStore &store = fixture.startPastGates();
        TimedSearch search{fixture.clock, {}, {}, {}, {}};
        search.failing = {QStringLiteral("moss")};
        search.delays = {{QStringLiteral("moss"), 100}};
        SearchResultsState results;
        results.setSearch(search.function());
        results.setStore(&store);
        store.runSearch(QStringLiteral("moss"));
        settle(fixture.clock, 100);
        QCOMPARE(results.status(), QStringLiteral("failure"));

        // Tried again while a first retry still runs: only the newest answer counts.
        search.failing.clear();
        search.answers.insert(QStringLiteral("moss"), songs(QStringLiteral("moss"), 2));
        results.retry();
        QCOMPARE(results.status(), QStringLiteral("searching"));
        settle(fixture.clock, 40);
        search.answers.insert(QStringLiteral("moss"), songs(QStringLiteral("again"), 5));
        results.retry();
        // Counted from the first retry, the second began at 40 ms, and both take 100. This step
        // reaches 100, where the first retry ends. Both would return the replaced songs, so the
        // status still being "searching" is what shows that the first was dropped. The next 40 ms
        // reach the second one's end at 140.
        settle(fixture.clock, 60);
        QCOMPARE(results.status(), QStringLiteral("searching"));
        settle(fixture.clock, 40);
        QCOMPARE(results.status(), QStringLiteral("found"));
        QCOMPARE(ids(results.list()->tracks()), ids(songs(QStringLiteral("again"), 5)));
        // The failed search and two retries: a retry asks for the same query again, which a
        // repeated runSearch does not do.
        QCOMPARE(search.asked.size(), 3);

        // Nothing found: the sentence names the query.
        store.runSearch(QStringLiteral("zzz"));
        // There is no delay entry for zzz, so it is due without the clock moving on.
        settle(fixture.clock, 0);
        QCOMPARE(results.status(), QStringLiteral("empty"));
        QCOMPARE(results.emptyMessage(), QStringLiteral("Nothing found for \u201Czzz\u201D."));
    }

    void exploreShowsTheResultsAndATapPlaysThemAll()
    {
        ExploreScene scene;
        QVERIFY(scene.view.exposed);
        QVERIFY(scene.results);
        QVERIFY(!scene.shown(QStringLiteral("searchResults")).size());
        scene.catalogue.store->runSearch(QStringLiteral("Lumen Tide"));
        QTRY_COMPARE(scene.results->status(), QStringLiteral("found"));
        const QList<Track> found = scene.results->list()->tracks();
        // The top result takes the first song, so a second is needed for a tile to press further
        // down.
        QVERIFY(found.size() >= 2);
        QTRY_COMPARE(scene.shown(QStringLiteral("topResult")).size(), 1);
        QCOMPARE(scene.shown(QStringLiteral("spotlightLabel")).first()->property("text").toString(), QStringLiteral("TOP RESULT"));
        // The feed is out of sight while the results show.
        QVERIFY(scene.shown(QStringLiteral("explore-scroll")).isEmpty());

        FakePlayer &player = *scene.catalogue.fixture->player;
        pressAccessibly(scene.shown(QStringLiteral("topResult")).first());
        QTRY_COMPARE(player.plays.size(), 1);
        QCOMPARE(player.plays.first().id, found.first().id);
        // The queue is the full list in the order of the results, and the index says where in it
        // playback starts.
        QCOMPARE(ids(player.queue()), ids(found));
        QCOMPARE(*player.lastIndex, 0);

        // A tile of the section after it plays the same list from its own song.
        QTRY_VERIFY(!scene.shown(QStringLiteral("feedSection_tiles")).isEmpty());
        const QList<QQuickItem *> tiles = shownItemsNamed(scene.shown(QStringLiteral("feedSection_tiles")).first(), QStringLiteral("feedTile"));
        QVERIFY(!tiles.isEmpty());
        QQuickItem *tile = tiles.last();
        // The index counts within the whole results list, not within the section. The top result
        // is 0, so a tile has 1 or more, and the same number finds its song in the list and its
        // place in the queue.
        const int index = tile->property("index").toInt();
        QVERIFY(index >= 1);
        pressAccessibly(tile);
        QTRY_COMPARE(player.plays.size(), 2);
        QCOMPARE(player.plays.last().id, found.at(index).id);
        QCOMPARE(ids(player.queue()), ids(found));
        QCOMPARE(*player.lastIndex, index);

        // An empty query brings the feed back.
        scene.catalogue.store->runSearch(QString());
        QTRY_VERIFY(scene.shown(QStringLiteral("searchResults")).isEmpty());
        QVERIFY(!scene.shown(QStringLiteral("explore-scroll")).isEmpty());
    }

    void aFailedSearchOffersTryAgain()
    {
        ExploreScene scene;
        QVERIFY(scene.results);
        // With the server closed the search cannot reach Audius. It has to listen again before the
        // button is pressed, or the retry would fail as well.
        scene.catalogue.audius.server().stopListening();
        scene.catalogue.store->runSearch(QStringLiteral("Marrow"));
        QTRY_COMPARE(scene.shown(QStringLiteral("searchFailure")).size(), 1);
        QVERIFY(scene.shown(QStringLiteral("topResult")).isEmpty());
        QVERIFY(scene.catalogue.audius.server().listenAgain());
        QList<QQuickItem *> buttons = scene.shown(QStringLiteral("filledButton"));
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(buttons.first()->property("text").toString(), QStringLiteral("Try again"));
        pressAccessibly(buttons.first());
        QTRY_COMPARE(scene.shown(QStringLiteral("topResult")).size(), 1);
        QVERIFY(scene.shown(QStringLiteral("searchFailure")).isEmpty());
        QCOMPARE(scene.results->list()->at(0).artist, QStringLiteral("Marrow & Moss"));
    }

    void aServiceThatFailedSaysSoAboveTheOthersSongs()
    {
        ExploreScene scene(true);
        QVERIFY(scene.results);
        scene.catalogue.fixture->spotifyClient->searchError = QStringLiteral("No internet connection. Try again.");
        scene.catalogue.store->runSearch(QStringLiteral("Lumen Tide"));
        QTRY_COMPARE(scene.shown(QStringLiteral("topResult")).size(), 1);
        const QList<QQuickItem *> notices = scene.shown(QStringLiteral("searchNotice"));
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices.first()->property("modelData").toMap().value("message").toString(),
                 QStringLiteral("No internet connection. Try again."));
        QCOMPARE(scene.results->list()->at(0).source, QStringLiteral("audius"));
        // The next search that both services answer shows no notice.
        scene.catalogue.fixture->spotifyClient->searchError.clear();
        scene.catalogue.fixture->spotifyClient->searchResults = {spotifySong(1)};
        scene.catalogue.store->runSearch(QStringLiteral("Tidewater"));
        // Waiting for sp1 makes sure that the second search has ended, so the check for notices
        // does not look at the first one's results.
        QTRY_COMPARE(scene.results->list()->at(0).id, QStringLiteral("sp1"));
        QVERIFY(scene.shown(QStringLiteral("searchNotice")).isEmpty());
    }

    void theSectionsAfterTheTopResult_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("sections");
        QTest::newRow("one song: the top result alone") << 1 << QStringList();
        QTest::newRow("two songs") << 2 << QStringList{"tiles 1-2"};
        QTest::newRow("nine songs: one tiles section") << 9 << QStringList{"tiles 1-9"};
        QTest::newRow("ten songs") << 10 << QStringList{"tiles 1-9", "tiles 9-10"};
        // Ranges leave out their end: tiles 1-9 covers indexes 1 to 8, and the deck starts at 9.
        // The sections take 8, 7, 5, 2 and 7 songs, which is 29, and the top result at index 0
        // makes thirty.
        QTest::newRow("thirty songs") << 30
                                      << QStringList{"tiles 1-9", "deck 9-16", "cascade 16-21", "duo 21-23", "tiles 23-30"};
    }

    void theSectionsAfterTheTopResult()
    {
        QFETCH(int, count);
        QFETCH(QStringList, sections);
        // The plan depends on the count alone, so neither a store nor a search is needed here.
        QCOMPARE(feedPlanText(SearchResultsState::planSections(count)), sections);
    }

    void theFirstMosaicOfTheResultsIsPickedForYou()
    {
        SearchResultsState results;
        // The plan for thirty songs in the rows above has no mosaic, so this one uses a longer
        // list.
        const QList<FeedSectionPlan> plans = SearchResultsState::planSections(60);
        const auto mosaic = std::find_if(plans.cbegin(), plans.cend(), [](const FeedSectionPlan &plan) {
            return plan.layout == FeedBlockType::mosaic;
        });
        QVERIFY(mosaic != plans.cend());
        QCOMPARE(results.sectionTitle(*mosaic), QStringLiteral("Picked for you"));
        // Each start plays its entrance once for as long as the page lives, whatever the search.
        QVERIFY(results.takeEntrance(1));
        // Asking for an entrance also uses it up, so the second call for the same start is
        // refused, while start 9 still has its own.
        QVERIFY(!results.takeEntrance(1));
        QVERIFY(results.takeEntrance(9));
    }
};

// The class with Q_OBJECT is defined in a source file, so the generated moc code has to be
// included after it.
QTEST_MAIN(SearchResultsTest)
#include "search_results_test.moc"
