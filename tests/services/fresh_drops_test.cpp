/*
 * Drives the fresh-drops loader, its Apple feed fetches and the album song lookup against a local
 * fake server, a temporary data folder and a clock that the test moves by hand. A test builds its
 * own Drops, fills the fake feeds or the cache, starts a coroutine and lets the Qt event loop run
 * until the probe reports it done. Ticker tests depend on the load running synchronously up to its
 * first wait, so cached items can be checked before the network answers. Feed addresses travel
 * through process-wide environment variables, which Drops sets before building the client and
 * clears when it is destroyed.
 */
#include "services/charts/apple_album_tracks.h"
#include "services/charts/fresh_drops_loader.h"

#include "core/appdata/json_files.h"
#include "support/manual_clock.h"
#include "platform/protect/data_protector.h"
#include "services/audius/audius_client.h"

#include "support/fakes/charts/fake_apple_feeds.h"
#include "support/task_probe.h"
#include "support/temp_app_data.h"

#include <QDateTime>
#include <QDir>
#include <QTcpServer>
#include <QTest>
#include <QUrlQuery>

#include <memory>

namespace {

// Both constants are in milliseconds, the unit of the manual clock and of the cache's time stamp.
constexpr qint64 Second = 1000;
constexpr qint64 Day = 24 * 3600 * Second;

// Stands in for the on-screen ticker and counts what the loader does to it. The test owns it, and
// the loader reaches it through a QPointer, so a test may destroy it in the middle of a load.
class FakeTicker : public FreshDropsView
{
public:
    bool isShown() const override { return shown; }
    QList<FreshDrop> items() const override { return list; }
    // A new list restarts at its first item. An index still at -1 therefore means that nothing was
    // shown, and updates tells a redraw from a list that was merely left in place.
    void showItems(const QList<FreshDrop> &items) override
    {
        list = items;
        index = 0;
        ++updates;
    }
    bool isRotating() const override { return rotating; }
    // Counting the starts, besides setting the flag, lets a test notice a second start of a
    // rotation that is already running.
    void startRotation() override
    {
        rotating = true;
        ++rotationStarts;
    }

    bool shown = true;
    QList<FreshDrop> list;
    int index = -1;
    int updates = 0;
    bool rotating = false;
    int rotationStarts = 0;
};

// Kind, date and the other fields keep their defaults, and the cache test compares a reloaded drop
// with a fresh one from here, so those defaults must survive a save and a load.
FreshDrop drop(const QString &title)
{
    FreshDrop drop;
    drop.title = title;
    drop.artist = QStringLiteral("Artist");
    return drop;
}

// "d<n>" for the drop titled "<n>", "q<n>" for quotation number n.
QStringList tokens(const QList<FreshDrop> &list)
{
    QStringList result;
    for (const FreshDrop &item : list) {
        // A quote that differs from the known quotations in a compared field gets index -1 and
        // shows as "q-1", which matches no expected token.
        if (item.isQuote)
            result << QStringLiteral("q%1").arg(FreshDropsLoader::quotations().indexOf(item));
        else
            result << QStringLiteral("d") + item.title;
    }
    return result;
}

QStringList titles(const QList<FreshDrop> &list)
{
    QStringList result;
    for (const FreshDrop &item : list)
        result << item.title;
    return result;
}

// The artist is derived from the id, so two albums of the same name still have different artists:
// id 1000003 gives "Artist 1000003". Tracks start empty and are filled in by the song tests.
FakeAppleAlbum album(const QString &id, const QString &name, const QString &releaseDate)
{
    return {id, name, QStringLiteral("Artist ") + id, releaseDate, {}};
}

// The loader of a test on the fake Apple feeds, a temporary app data folder and a manual clock at
// today's local noon.
struct Drops {
    // Members are initialised in declaration order, not in the order written here, so appData has
    // to stay declared above folder, which takes its path from it.
    explicit Drops(bool offline = false)
        : clock(QDateTime(QDate::currentDate(), QTime(12, 0)).toMSecsSinceEpoch())
        , folder(appData.appFolder(), std::make_shared<DataProtector>(std::vector<QByteArray>{QByteArray(DataProtector::KeySize, 'k')}))
    {
        QDir().mkpath(appData.appFolder());
        // This comes before the offline branch so that the refused addresses are the last ones
        // written, and before the client and loader are built so that they never start without
        // addresses.
        apple.exportEnvironment();
        if (offline) {
            // Listening on port 0 makes the system pick a free port. Closing the server again
            // leaves a local address where connections are refused at once, so offline tests need
            // not wait for a timeout. The port is read before the close because a closed server
            // reports 0.
            QTcpServer server;
            server.listen(QHostAddress::LocalHost, 0);
            const QByteArray refused = QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort()).toLatin1();
            server.close();
            qputenv("TALLOWEN_APPLE_RSS_URL", refused);
            qputenv("TALLOWEN_ITUNES_FEEDS_URL", refused);
        }
        client = std::make_unique<AudiusClient>(clock);
        loader = std::make_unique<FreshDropsLoader>(folder, *client, clock);
    }
    ~Drops()
    {
        // The loader was given a reference to the client, so it goes first. The variables are
        // cleared last, and since they belong to the whole process, this also clears them for
        // another Drops that is still alive.
        loader.reset();
        client.reset();
        qunsetenv("TALLOWEN_APPLE_RSS_URL");
        qunsetenv("TALLOWEN_ITUNES_FEEDS_URL");
    }

    // Dates are counted from the manual clock in local time, so they move along when a test
    // advances it. The noon start keeps small clock steps from crossing midnight.
    QString day(int offset) const { return QDateTime::fromMSecsSinceEpoch(clock.nowMs()).date().addDays(offset).toString(Qt::ISODate); }

    // Runs the event loop until the task is done, for at most 15 seconds. A timeout only logs a
    // warning and hands back the unfinished probe, so the value is there to read only if the task
    // completed.
    template<typename T>
    std::shared_ptr<TaskProbe<T>> finish(QCoro::Task<T> task)
    {
        auto probe = startProbe(std::move(task));
        if (!QTest::qWaitFor([&] { return probe->done; }, 15000))
            qWarning("task did not finish");
        return probe;
    }
    // Starts a load and returns without waiting, so a test can look at the ticker, hide it or
    // destroy it before the answer arrives.
    std::shared_ptr<TaskProbe<bool>> load(FakeTicker *ticker)
    {
        // The loader and view are parameters, not captures: a coroutine copies its parameters into
        // its own frame, while captures would die with this temporary lambda at the first
        // suspension. The returned true merely gives the probe a value to hold.
        return startProbe([](FreshDropsLoader *drops, QPointer<FreshDropsView> view) -> QCoro::Task<bool> {
            co_await drops->loadFreshDrops(view);
            co_return true;
        }(loader.get(), ticker));
    }
    // Answers 503 on the main and the legacy album feed of both countries, so the fallback fails
    // as well. A load then makes four requests, the number that the cache test counts.
    void failFeeds()
    {
        for (const QString &code : {QStringLiteral("in"), QStringLiteral("us")}) {
            apple.server().route("GET", FakeAppleFeeds::albumsPath(code), FakeServer::Response::json("{}", 503));
            apple.server().route("GET", FakeAppleFeeds::legacyAlbumsPath(code), FakeServer::Response::json("{}", 503));
        }
    }

    // Destruction runs in reverse, so the order also keeps the folder, clock and fake server alive
    // until the client and loader that use them are gone.
    TempAppData appData;
    ManualClock clock;
    AppDataFolder folder;
    FakeAppleFeeds apple;
    std::unique_ptr<AudiusClient> client;
    std::unique_ptr<FreshDropsLoader> loader;
};

} // namespace

class FreshDropsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The first quote is the hour modulo the six quotations, and later ones follow in order,
    // wrapping after q5. At 14:00, 14 % 6 = 2, so q2 follows the third drop and q3 the sixth.
    void quotesAfterEveryThirdDrop_data()
    {
        QTest::addColumn<int>("drops");
        QTest::addColumn<int>("hour");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("seven at 14:00") << 7 << 14 << QStringList{"d0", "d1", "d2", "q2", "d3", "d4", "d5", "q3", "d6"};
        // A quote only goes between drops: the sixth drop is the last one here, so no quote
        // follows it.
        QTest::newRow("six: one quote") << 6 << 0 << QStringList{"d0", "d1", "d2", "q0", "d3", "d4", "d5"};
        QTest::newRow("three: none") << 3 << 5 << QStringList{"d0", "d1", "d2"};
        // 23 % 6 = 5, so the quotes run q5, q0, q1 over the three gaps.
        QTest::newRow("ten at 23:00 wraps") << 10 << 23
                                            << QStringList{"d0", "d1", "d2", "q5", "d3", "d4", "d5", "q0", "d6", "d7", "d8", "q1", "d9"};
        // An empty list is the exception to the spacing rule: it becomes three consecutive quotes,
        // so the ticker still has something to show.
        QTest::newRow("none: three quotes") << 0 << 5 << QStringList{"q5", "q0", "q1"};
    }

    void quotesAfterEveryThirdDrop()
    {
        QFETCH(int, drops);
        QFETCH(int, hour);
        QFETCH(QStringList, expected);
        QList<FreshDrop> list;
        for (int i = 0; i < drops; ++i)
            list << drop(QString::number(i));
        QCOMPARE(tokens(FreshDropsLoader::mixInQuotes(list, hour)), expected);
    }

    void quotesFollowTheClocksLocalHour()
    {
        Drops drops;
        // The clock is moved after the loader was built, so this passes only if the hour is read
        // at the time of the call. Building the time from local parts makes it 14:00 in whatever
        // zone the test runs.
        drops.clock.setNow(QDateTime(QDate(2026, 12, 31), QTime(14, 0)).toMSecsSinceEpoch());
        const QList<FreshDrop> mixed = drops.loader->mixInQuotes({drop("0"), drop("1"), drop("2"), drop("3")});
        QCOMPARE(tokens(mixed), (QStringList{"d0", "d1", "d2", "q2", "d3"}));
        // The expected tokens in the table above assume this count: with another number of
        // quotations the modulo would pick other quotes.
        QCOMPARE(FreshDropsLoader::quotations().size(), 6);
        for (const FreshDrop &quote : FreshDropsLoader::quotations()) {
            QVERIFY(quote.isQuote && !quote.title.isEmpty() && !quote.artist.isEmpty());
            QCOMPARE(quote.kind, QStringLiteral("Album"));
        }
    }

    void newAlbumsOfTheLastThreeWeeks()
    {
        Drops drops;
        const QDateTime now = QDateTime::fromMSecsSinceEpoch(drops.clock.nowMs());
        // The edge is written in UTC with its time of day, so it names the exact instant. An album
        // released at that instant is kept and one released a second earlier is dropped; a second
        // is the smallest step this date format can express.
        const QString windowStart = now.addMSecs(-FreshDropsLoader::WindowMs).toOffsetFromUtc(0).toString(Qt::ISODate);
        const QString beforeWindow = now.addMSecs(-FreshDropsLoader::WindowMs - Second).toOffsetFromUtc(0).toString(Qt::ISODate);
        // Five of these nine survive. The future date, the one 22 days back, the unreadable date
        // and the one just outside the window drop out. The two titles wholly in brackets must
        // both stay: a comparison that ignored bracketed text without care would reduce them to
        // the same empty title.
        drops.apple.setAlbums(QStringLiteral("in"), {
            album("1000001", "Tomorrow", drops.day(1)),
            album("1000002", "Long Ago", drops.day(-22)),
            album("1000003", "Name (Deluxe)", drops.day(-2)),
            album("1000004", "Fresh - EP", drops.day(-1) + QStringLiteral("T10:00:00Z")),
            album("1000005", "Undated", QStringLiteral("soon")),
            album("1000006", "(What's the Story)", drops.day(-3)),
            album("1000007", "(Untitled)", drops.day(-3)),
            album("1000008", "Window Edge", windowStart),
            album("1000009", "Just Outside", beforeWindow),
        });
        // "Name" is left out because India's "Name (Deluxe)" came first: the comparison ignores
        // the bracketed part and does not look at the artist, which differs here.
        drops.apple.setAlbums(QStringLiteral("us"), {
            album("2000001", "Name", drops.day(-1)),
            album("2000002", "Hit Song - Single", drops.day(0)),
            album("2000003", "Third", drops.day(-4)),
            album("2000004", "Fourth", drops.day(-5)),
            album("2000005", "Fifth", drops.day(-6)),
        });

        auto probe = drops.finish(drops.loader->fetchNewAlbums());
        const QList<FreshDrop> found = *probe->value;
        // The order is that of the feeds, India before the US, and not by date: "Fresh" is newer
        // than the album ahead of it. Five from India and three from the US make eight, and
        // "Fifth" no longer gets in although its date is recent.
        QCOMPARE(titles(found), (QStringList{"Name (Deluxe)", "Fresh", "(What's the Story)", "(Untitled)", "Window Edge",
                                             "Hit Song", "Third", "Fourth"}));
        const FreshDrop &deluxe = found.at(0);
        QCOMPARE(deluxe.chart, QStringLiteral("Trending in India"));
        QCOMPARE(deluxe.kind, QStringLiteral("Album"));
        QCOMPARE(deluxe.artist, QStringLiteral("Artist 1000003"));
        QCOMPARE(deluxe.date, drops.day(-2));
        QVERIFY(deluxe.art.endsWith(QLatin1String("/img/1000003/600x600bb.jpg")));
        QCOMPARE(deluxe.url, QStringLiteral("https://music.apple.com/in/album/name-(deluxe)/1000003"));
        QVERIFY(!deluxe.isQuote);
        // The kind comes from the end of the feed's name, which is then cut from the title: "Fresh
        // - EP" becomes "Fresh" of kind EP, and "Hit Song - Single" becomes "Hit Song" of kind
        // Single.
        QCOMPARE(found.at(1).kind, QStringLiteral("EP"));
        QCOMPARE(found.at(5).kind, QStringLiteral("Single"));
        // The fake names this cover for a size that is not square, "100x99bb.jpg", as Apple does.
        QVERIFY2(found.at(7).art.endsWith(QLatin1String("/img/2000004/600x600bb.jpg")), qPrintable(found.at(7).art));
        QCOMPARE(found.at(5).chart, QStringLiteral("Trending in US"));
    }

    void countryAlbumsFallBackToTheLegacyFeed_data()
    {
        // The status matters only together with a body. With an empty rssBody no route is replaced
        // and the fake's own feed answers, as in the first row.
        QTest::addColumn<int>("rssStatus");
        QTest::addColumn<QByteArray>("rssBody");
        QTest::addColumn<QByteArray>("legacyBody"); // empty: the fake's own feed
        QTest::addColumn<QStringList>("names");

        QTest::newRow("rss works") << 200 << QByteArray() << QByteArray() << QStringList{"Mine", "Yours - EP"};
        QTest::newRow("rss fails") << 500 << QByteArray("{}") << QByteArray() << QStringList{"Mine", "Yours - EP"};
        // A successful answer without albums counts like a failure and also leads to the legacy
        // feed.
        QTest::newRow("rss empty") << 200 << QByteArray("{\"feed\":{\"results\":[]}}") << QByteArray() << QStringList{"Mine", "Yours - EP"};
        // Here the entry is a single object where a list would be usual, and it has to be read as
        // a list of one.
        QTest::newRow("legacy single entry as a map")
            << 500 << QByteArray("{}")
            << QByteArray("{\"feed\":{\"entry\":{\"im:name\":{\"label\":\"Lone\"},\"im:releaseDate\":{\"label\":\"2026-12-20T00:00:00-07:00\"},"
                          "\"im:image\":[{\"label\":\"https://h/a/55x55bb.png\"},{\"label\":\"https://h/a/170x170bb.png\"}],"
                          "\"id\":{\"label\":\"https://music.apple.com/in/album/lone/1234567\"}}}}")
            << QStringList{"Lone"};
        // When the legacy answer is not JSON either, the result is an empty list and not an error.
        QTest::newRow("both fail") << 500 << QByteArray("{}") << QByteArray("not json") << QStringList{};
    }

    void countryAlbumsFallBackToTheLegacyFeed()
    {
        QFETCH(int, rssStatus);
        QFETCH(QByteArray, rssBody);
        QFETCH(QByteArray, legacyBody);
        QFETCH(QStringList, names);

        Drops drops;
        drops.apple.setAlbums(QStringLiteral("in"), {album("1000001", "Mine", drops.day(-1)), album("1000002", "Yours - EP", drops.day(-2))});
        if (!rssBody.isEmpty())
            drops.apple.server().route("GET", FakeAppleFeeds::albumsPath("in"), FakeServer::Response::json(rssBody, rssStatus));
        if (!legacyBody.isEmpty())
            drops.apple.server().route("GET", FakeAppleFeeds::legacyAlbumsPath("in"), FakeServer::Response::json(legacyBody));

        // Names come back as the feed gives them, "Yours - EP" included. The suffix is cut later,
        // when fetchNewAlbums turns the objects into drops.
        auto probe = drops.finish(drops.loader->fetchCountryTopAlbums(QStringLiteral("in")));
        QStringList found;
        for (const boost::json::object &object : *probe->value)
            found << QString::fromStdString(std::string(object.at("name").as_string()));
        QCOMPARE(found, names);
        // The shape check below is for rows that the legacy feed answered. The row where both
        // feeds fail has to leave here too, as its list has no first element.
        if (rssBody.isEmpty() || names.isEmpty())
            return;
        // The legacy entry in the RSS v2 album shape.
        const boost::json::object &first = probe->value->first();
        if (!legacyBody.isEmpty()) {
            // Only the date part of "2026-12-20T00:00:00-07:00" is kept.
            QCOMPARE(first.at("releaseDate").as_string(), "2026-12-20");
            // Both the size and the file type in the address are replaced, so a png thumbnail ends
            // up as a 100x100 jpg.
            QCOMPARE(first.at("artworkUrl100").as_string(), "https://h/a/100x100bb.jpg");
            QCOMPARE(first.at("url").as_string(), "https://music.apple.com/in/album/lone/1234567");
            // The entry has no artist at all. The field still exists as an empty string, so
            // readers can use it without checking for it.
            QCOMPARE(first.at("artistName").as_string(), "");
        } else {
            QCOMPARE(first.at("releaseDate").as_string(), drops.day(-1).toStdString());
            QCOMPARE(first.at("artistName").as_string(), "Artist 1000001");
            QVERIFY(std::string(first.at("artworkUrl100").as_string()).ends_with("/img/1000001/100x100bb.jpg"));
        }
    }

    void cacheLastsOneDay()
    {
        Drops drops;
        FreshDrop quote = FreshDropsLoader::quotations().first();
        FreshDrop ep = drop(QStringLiteral("Fresh"));
        ep.kind = QStringLiteral("EP");
        ep.url = QStringLiteral("https://music.apple.com/in/album/fresh/1234567");
        // The quote is saved along with the drops but does not come back, so a cached list holds
        // drops alone and quotes can be mixed in anew.
        drops.loader->saveFreshDrops({drop(QStringLiteral("One")), quote, ep});
        QCOMPARE(drops.loader->loadCachedFreshDrops(), (QList<FreshDrop>{drop(QStringLiteral("One")), ep}));
        // The limit is inclusive: at an age of exactly one day the list is still valid, and one
        // millisecond later it is gone.
        drops.clock.advance(Day);
        QCOMPARE(drops.loader->loadCachedFreshDrops().size(), 2);
        drops.clock.advance(1);
        QVERIFY(drops.loader->loadCachedFreshDrops().isEmpty());

        // Without a time stamp the age cannot be told, so the file counts as expired even though
        // it holds a usable drop.
        writeJsonFile(drops.folder, QStringLiteral("fresh_drops.json"),
                      boost::json::parse("{\"drops\":[{\"title\":\"No time\"}]}"));
        QVERIFY(drops.loader->loadCachedFreshDrops().isEmpty());
        // A number, an object without a title and a title that is not text are skipped one by one
        // without spoiling the rest. "Bare" stays and gets the default kind and an empty artist.
        boost::json::object odd = boost::json::parse("{\"drops\":[1,{\"artist\":\"No title\"},{\"title\":{}},{\"title\":\"Bare\"}]}").as_object();
        // A current stamp makes sure that entries are missing because of their form and not
        // because of their age.
        odd["at"] = drops.clock.nowMs();
        writeJsonFile(drops.folder, QStringLiteral("fresh_drops.json"), odd);
        const QList<FreshDrop> read = drops.loader->loadCachedFreshDrops();
        QCOMPARE(read.size(), 1);
        QCOMPARE(read.first().title, QStringLiteral("Bare"));
        QCOMPARE(read.first().kind, QStringLiteral("Album"));
        QCOMPARE(read.first().artist, QString());
        QVERIFY(!read.first().isQuote);
    }

    void withNothingTheTickerShowsQuotes()
    {
        Drops drops(true);
        FakeTicker ticker;
        auto probe = drops.load(&ticker);
        QVERIFY(QTest::qWaitFor([&] { return probe->done; }, 15000));
        QCOMPARE(ticker.list.size(), 3);
        QVERIFY(ticker.list.first().isQuote);
        QCOMPARE(ticker.index, 0);
        QCOMPARE(ticker.rotationStarts, 1);
        // The quotes were a stopgap for this ticker: they are neither remembered for the run nor
        // written to the cache.
        QVERIFY(drops.loader->memory().isEmpty());
        QVERIFY(drops.loader->loadCachedFreshDrops().isEmpty());
    }

    void cachedDropsShowFirstAndStayWhenTheNetworkFails()
    {
        Drops drops;
        drops.failFeeds();
        const QList<FreshDrop> cached{drop("A"), drop("B"), drop("C"), drop("D")};
        drops.loader->saveFreshDrops(cached);
        FakeTicker ticker;
        auto probe = drops.load(&ticker);
        // Shown before the network answers.
        QCOMPARE(titles(ticker.list).mid(0, 3), (QStringList{"A", "B", "C"}));
        // Four cached drops plus the one quote that follows the third.
        QCOMPARE(ticker.list.size(), 5);
        QCOMPARE(ticker.rotationStarts, 1);
        QVERIFY(QTest::qWaitFor([&] { return probe->done; }, 15000));
        // The failed fetch does not redraw the ticker, so its position and rotation are left
        // undisturbed.
        QCOMPARE(ticker.updates, 1);
        // Memory holds the list as shown, quote included, so a later ticker gets the same quote in
        // the same place.
        QCOMPARE(drops.loader->memory(), ticker.list);
        QCOMPARE(drops.apple.server().requestCount(), 4);

        // A later ticker of the run shows the memory without asking.
        FakeTicker later;
        auto again = drops.load(&later);
        // Checked without running the event loop: a load served from memory finishes inside the
        // call.
        QVERIFY(again->done);
        QCOMPARE(later.list, ticker.list);
        QCOMPARE(later.rotationStarts, 1);
        QCOMPARE(drops.apple.server().requestCount(), 4);
    }

    void fetchedDropsReplaceTheCache()
    {
        Drops drops;
        drops.apple.setAlbums(QStringLiteral("in"), {album("1000001", "New One", drops.day(-1))});
        drops.apple.setAlbums(QStringLiteral("us"), {album("2000001", "New Two", drops.day(-2))});
        drops.loader->saveFreshDrops({drop("Old")});
        FakeTicker ticker;
        auto probe = drops.load(&ticker);
        QCOMPARE(titles(ticker.list), (QStringList{"Old"}));
        QVERIFY(QTest::qWaitFor([&] { return probe->done; }, 15000));
        QCOMPARE(titles(ticker.list), (QStringList{"New One", "New Two"}));
        // One update for the cached list and one for the fetched list. Two drops leave no gap for
        // a quote, so the titles match the feeds exactly.
        QCOMPARE(ticker.updates, 2);
        QCOMPARE(ticker.rotationStarts, 1); // already rotating
        QCOMPARE(titles(drops.loader->loadCachedFreshDrops()), (QStringList{"New One", "New Two"}));
        QCOMPARE(drops.loader->memory(), ticker.list);
    }

    void aTickerThatIsGoneIsLeftAlone()
    {
        Drops drops;
        drops.apple.setAlbums(QStringLiteral("in"), {album("1000001", "New One", drops.day(-1))});
        drops.apple.setAlbums(QStringLiteral("us"), {});
        auto hidden = std::make_unique<FakeTicker>();
        auto probe = drops.load(hidden.get());
        // The cache is empty, so the load has shown nothing yet and is waiting for the network.
        // Hiding the ticker now means that the answer finds it hidden; the drops are still put in
        // memory.
        hidden->shown = false;
        QVERIFY(QTest::qWaitFor([&] { return probe->done; }, 15000));
        QCOMPARE(hidden->updates, 0);
        QCOMPARE(titles(drops.loader->memory()), (QStringList{"New One"}));

        // A second loader is needed because the first already has its drops in memory and would
        // not fetch again. The first load is finished by now, so changing the shared addresses
        // cannot disturb it.
        Drops other;
        other.apple.setAlbums(QStringLiteral("in"), {album("1000001", "New One", other.day(-1))});
        other.apple.setAlbums(QStringLiteral("us"), {});
        auto gone = std::make_unique<FakeTicker>();
        auto second = other.load(gone.get());
        // Destroying the ticker in the middle of the load clears the QPointer. The coroutine has
        // to check it after each wait, or it would call into freed memory.
        gone.reset();
        QVERIFY(QTest::qWaitFor([&] { return second->done; }, 15000));
        QVERIFY(!second->error);
        QCOMPARE(titles(other.loader->memory()), (QStringList{"New One"}));
    }

    // The key is "country:id". The id needs at least five digits up to the end of the path, with
    // query and fragment ignored. The country must be two lower-case letters, otherwise "us" is
    // used, so "/IN/" gives "us:123456". An unusable id gives an empty key.
    void appleAlbumKey_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("key");

        QTest::newRow("album") << "https://music.apple.com/in/album/name/1234567" << "in:1234567";
        QTest::newRow("query") << "https://music.apple.com/gb/album/x/1234567?i=99" << "gb:1234567";
        QTest::newRow("fragment, no country") << "https://music.apple.com/album/x/12345#top" << "us:12345";
        QTest::newRow("four digits") << "https://music.apple.com/in/album/x/1234" << "";
        QTest::newRow("digits then letters") << "https://music.apple.com/in/album/x/123456a" << "";
        QTest::newRow("upper-case country") << "https://music.apple.com/IN/album/x/123456" << "us:123456";
        QTest::newRow("empty") << "" << "";
    }

    void appleAlbumKey()
    {
        QFETCH(QString, url);
        QFETCH(QString, key);
        FreshDrop album;
        album.url = url;
        QCOMPARE(album.appleAlbumKey(), key);
    }

    void albumSongsOfACoverThatIsNotSquare()
    {
        Drops drops;
        FakeAppleAlbum record = album("1234566", "Wide", drops.day(-1)); // the fake names its cover "100x99bb.jpg"
        // The fields are track id, title, disc, track number and length in milliseconds.
        record.tracks = {{21, "Only song", 1, 1, 100000}};
        drops.apple.setAlbums(QStringLiteral("us"), {record});
        auto probe = drops.finish(fetchAppleAlbumTracks(*drops.client, QStringLiteral("us:1234566")));
        QCOMPARE(probe->value->size(), 1);
        QVERIFY2(probe->value->first().artwork.endsWith(QLatin1String("/img/1234566/480x480bb.jpg")), qPrintable(probe->value->first().artwork));
        QVERIFY(probe->value->first().artworkLarge.endsWith(QLatin1String("/img/1234566/1000x1000bb.jpg")));
    }

    void albumSongsByDiscAndTrack()
    {
        Drops drops;
        FakeAppleAlbum record = album("1234567", "Double", drops.day(-1));
        // Songs sort by disc and then by number, where 0 stands for a missing value. A missing
        // disc counts as disc 1, so "First" sorts as (1, 1), after the intro at (1, 0) and before
        // "Second" at (1, 2); the disc two opener comes last.
        record.tracks = {
            {11, "Disc two opener", 2, 1, 200999},
            {12, "Second", 1, 2, 180000},
            {13, "First (no disc)", 0, 1, 1500},
            {14, "Hidden intro (no number)", 1, 0, 0},
        };
        drops.apple.setAlbums(QStringLiteral("in"), {record});

        auto probe = drops.finish(fetchAppleAlbumTracks(*drops.client, QStringLiteral("in:1234567"), QStringLiteral("New album")));
        const QList<Track> songs = *probe->value;
        QStringList names;
        for (const Track &song : songs)
            names << song.title;
        QCOMPARE(names, (QStringList{"Hidden intro (no number)", "First (no disc)", "Second", "Disc two opener"}));
        const Track &opener = songs.last();
        QCOMPARE(opener.id, QStringLiteral("it:11"));
        // Milliseconds are cut to whole seconds, not rounded: 200999 gives 200, and the 1500 of
        // the second song gives 1.
        QCOMPARE(opener.duration, 200);
        QCOMPARE(opener.artist, QStringLiteral("Artist 1234567"));
        QCOMPARE(opener.genre, QStringLiteral("Pop"));
        QCOMPARE(opener.source, QStringLiteral("chart"));
        QCOMPARE(opener.label, QStringLiteral("New album"));
        QVERIFY(opener.artwork.endsWith(QLatin1String("/480x480bb.jpg")));
        QVERIFY(opener.artworkLarge.endsWith(QLatin1String("/1000x1000bb.jpg")));
        QVERIFY(!opener.isNew);
        QCOMPARE(songs.at(1).duration, 1);

        // value(0) yields an empty request if none was sent, so the comparison fails cleanly
        // instead of reading past the end of the list.
        const FakeServer::Request request = drops.apple.server().requestsTo(QStringLiteral("/lookup")).value(0);
        QCOMPARE(request.query, QStringLiteral("id=1234567&entity=song&country=in&limit=200"));
    }

    void lookupAnswerIsReadWithCare()
    {
        Drops drops;
        // The album's own record, the track without a name and the bare string are passed over. A
        // disc number given as text does not cost the last track its place.
        drops.apple.server().route("GET", QStringLiteral("/lookup"), FakeServer::Response::json(
            "{\"results\":[{\"wrapperType\":\"collection\",\"trackName\":\"Album itself\"},{\"wrapperType\":\"track\"},"
            "\"x\",{\"wrapperType\":\"track\",\"trackName\":\"Only\",\"trackId\":5,\"discNumber\":\"two\"}]}"));
        auto probe = drops.finish(fetchAppleAlbumTracks(*drops.client, QStringLiteral("us:123456")));
        QCOMPARE(probe->value->size(), 1);
        QCOMPARE(probe->value->first().title, QStringLiteral("Only"));
        QCOMPARE(probe->value->first().label, QString());

        // A failed lookup ends as an empty list without an error, so from the result alone callers
        // cannot tell it from an album without songs.
        drops.apple.server().route("GET", QStringLiteral("/lookup"), FakeServer::Response::json("{}", 500));
        auto failed = drops.finish(fetchAppleAlbumTracks(*drops.client, QStringLiteral("us:123456")));
        QVERIFY(!failed->error);
        QVERIFY(failed->value->isEmpty());
    }

    // A usable key is two lower-case letters, one colon and digits. The check keeps foreign
    // characters out of the request: the "&" in "i&:123" would otherwise begin a new query
    // parameter.
    void unusableKeysSendNothing_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("no colon") << "in";
        QTest::newRow("two colons") << "in:1:2";
        QTest::newRow("upper-case country") << "IN:123456";
        QTest::newRow("three letters") << "ind:123456";
        QTest::newRow("id with letters") << "in:12a";
        QTest::newRow("query in the country") << "i&:123";
        QTest::newRow("empty id") << "us:";
        QTest::newRow("empty") << "";
    }

    void unusableKeysSendNothing()
    {
        QFETCH(QString, key);
        Drops drops;
        auto probe = drops.finish(fetchAppleAlbumTracks(*drops.client, key));
        QVERIFY(probe->value->isEmpty());
        // An empty list could also come from a failed lookup, so the request count is what proves
        // that the key was refused beforehand.
        QCOMPARE(drops.apple.server().requestCount(), 0);
    }
};

// A main without a GUI is enough: the tests need an event loop for timers and sockets but no
// display.
QTEST_GUILESS_MAIN(FreshDropsTest)
#include "fresh_drops_test.moc"
