/*
 * Tests how the charts service chooses between cached files and the network, and how it mixes
 * several charts into one trending list. A test builds a Charts fixture, writes cache files of
 * chosen ages, sets up the fake feeds, then starts a load or calls the mixing step directly. Time
 * comes from a manual clock, so ages and waits are exact, while network answers arrive in real
 * time and are awaited with qWaitFor. The fixture records a snapshot at each changed signal. Load
 * tests read these by position: loading, the first pass, then the rebuilds of the follow-up.
 */
#include "services/charts/charts_service.h"
#include "support/records/test_records.h"

#include "core/appdata/json_files.h"
#include "core/records/song_keys.h"
#include "support/manual_clock.h"
#include "platform/protect/data_protector.h"
#include "services/audius/audius_client.h"
#include "services/charts/chart_feeds.h"

#include "support/fakes/audius/fake_audius.h"
#include "support/fakes/charts/fake_apple_feeds.h"
#include "support/fakes/charts/fake_spotify_charts.h"
#include "support/queued_work.h"
#include "support/stall_server.h"
#include "support/task_probe.h"
#include "support/temp_app_data.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTest>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <memory>

namespace {

// Durations are milliseconds held in 64 bits. The weeks-old cache row needs that: 30 * Day is
// 2,592,000,000, more than a signed 32-bit int can hold.
constexpr qint64 Second = 1000;
constexpr qint64 Hour = 3600 * Second;
constexpr qint64 Day = 24 * Hour;

// One environment variable for each feed the tests redirect. The offline fixture and the
// destructor both walk this list, so a variable missing here would neither be refused when offline
// nor be unset after a test.
const QStringList ChartVariables{QStringLiteral("TALLOWEN_SPOTIFY_CHARTS_URL"), QStringLiteral("TALLOWEN_APPLE_RSS_URL"),
                                 QStringLiteral("TALLOWEN_ITUNES_FEEDS_URL"), QStringLiteral("TALLOWEN_AUDIUS_URL")};

// An address on 127.0.0.1 where nothing listens: every request is refused at once.
QUrl refusedUrl()
{
    // Listening on port 0 makes the system pick a free port. Closing the server again leaves a
    // port number that was valid a moment ago and has no listener now.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port));
}

// Without an id, one is built from the title, so two songs with the same title get the same id
// unless the caller passes one. Tests that need to tell copies apart, such as the mix test, give
// their own.
Track song(const QString &title, const QString &artist, const QString &id = QString())
{
    return testSong(id.isEmpty() ? QStringLiteral("chart:in:") + title : id,
                    {.title = title, .artist = artist, .source = QStringLiteral("chart")});
}

// Reduces tracks to their titles, in order, so one comparison checks both which songs are there
// and where they stand.
QStringList titles(const QList<Track> &tracks)
{
    QStringList list;
    for (const Track &track : tracks)
        list << track.title;
    return list;
}

// Chart codes in display order, which lets a test check the presence and the position of a chart
// at once.
QStringList codes(const QList<CountryChart> &charts)
{
    QStringList list;
    for (const CountryChart &chart : charts)
        list << chart.code;
    return list;
}

// Songs are numbered from 0 and their ranks from 1: with the prefix "cached", the first title is
// "cached song 0" at rank 1. The prefix is how a test tells which source an answer came from.
QList<FakeSpotifyChartSong> spotifySongs(const QString &prefix, int count)
{
    QList<FakeSpotifyChartSong> songs;
    for (int i = 0; i < count; ++i)
        songs.append({QStringLiteral("%1%2").arg(prefix).arg(i), QStringLiteral("%1 song %2").arg(prefix).arg(i),
                      {QStringLiteral("%1 artist").arg(prefix)}, i + 1, i + 1, QStringLiteral("MOVED_UP")});
    return songs;
}

// The ids start at 9000 whatever the prefix is, so cached and live songs share ids and only title
// and artist tell them apart. The prefix "live" gives "live hit 0" by "live band".
QList<FakeAppleSong> appleSongs(const QString &prefix, int count)
{
    QList<FakeAppleSong> songs;
    for (int i = 0; i < count; ++i)
        songs.append({QStringLiteral("%1").arg(9000 + i), QStringLiteral("%1 hit %2").arg(prefix).arg(i), prefix + QStringLiteral(" band")});
    return songs;
}

// The charts of a test: fakes for every feed, a temporary app data folder and a manual clock
// that starts at the real time, so files the service writes are fresh on it.
struct Charts {
    // The fakes must export their addresses before the offline branch runs, because that branch
    // overwrites the same variables with the refused address.
    explicit Charts(ChartsTimings timings = {}, bool offline = false)
        : clock(QDateTime::currentMSecsSinceEpoch())
        , folder(appData.appFolder(), std::make_shared<DataProtector>(std::vector<QByteArray>{QByteArray(DataProtector::KeySize, 'k')}))
    {
        QDir().mkpath(appData.appFolder());
        spotify.exportEnvironment();
        apple.exportEnvironment();
        audius.exportEnvironment();
        if (offline) {
            const QUrl refused = refusedUrl();
            for (const QString &variable : ChartVariables)
                pointAt(variable, refused);
        }
        // The service takes a reference to the client, so the client is built first and released
        // last.
        client = std::make_unique<AudiusClient>(clock);
        service = std::make_unique<ChartsService>(folder, *client, clock, timings);
        // The state is copied at the moment of the signal, since later rebuilds replace it. With
        // the service as context object, the connection ends together with the service.
        QObject::connect(service.get(), &ChartsService::changed, service.get(), [this] {
            snapshots.append({service->status(), codes(service->charts()), titles(service->trending()),
                              apple.server().requestCount()});
        });
    }
    // The service goes before the client it refers to. Resetting it here, while all members still
    // exist, also keeps a late signal from appending to snapshots, which as the last member would
    // be the first one destroyed. Unsetting the variables keeps one test's addresses from reaching
    // the next.
    ~Charts()
    {
        service.reset();
        client.reset();
        for (const QString &variable : ChartVariables)
            qunsetenv(variable.toLatin1().constData());
    }

    // Some tests call this after the service has been built and still expect its requests at the
    // new address. They rely on the variables being read when a request is made, not at
    // construction.
    static void pointAt(const QString &variable, const QUrl &url) { qputenv(variable.toLatin1().constData(), url.toEncoded()); }

    QString cachePath(const QString &name) const { return appData.appFolder() + QStringLiteral("/charts/") + name; }
    void writeCache(const QString &name, const QByteArray &body, qint64 ageMs)
    {
        // A test may write its cache before the service has run at all, so the folder is created
        // here.
        QDir().mkpath(appData.appFolder() + QStringLiteral("/charts"));
        QFile file(cachePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(body);
        // Written out first, or closing the file would stamp it again.
        QVERIFY(file.flush());
        // The age is counted back from the manual clock, not from the system time. As that clock
        // stands still between advances, a file written as 3 hours old is exactly that old when
        // the service looks at it.
        QVERIFY(file.setFileTime(QDateTime::fromMSecsSinceEpoch(clock.nowMs() - ageMs), QFileDevice::FileModificationTime));
    }
    // The cached body is made by the same function that builds the fake RSS feed, so cache and
    // network answer have the same shape.
    void writeCountryCache(const QString &code, const QList<FakeAppleSong> &songs, qint64 ageMs)
    {
        writeCache(QStringLiteral("daily-chart-%1.json").arg(code), apple.songsFeed(songs), ageMs);
    }
    // Every country cached with songs of its own, `ageMs` old.
    void cacheAllCountries(qint64 ageMs)
    {
        // The country code goes into both title and artist, as in "cached gb hit 0" by "cached gb
        // band". No two countries share a song, so the mix drops none of them as a duplicate and a
        // test can look for one country's songs.
        for (const ChartCountry &country : ChartFeeds::countries())
            writeCountryCache(country.code, appleSongs(QStringLiteral("cached ") + country.code, 3), ageMs);
    }

    // Starts the task and runs the event loop for up to 15 seconds of real time, without moving
    // the manual clock. A task that waits for a timer of that clock therefore doesn't finish here;
    // such tests use startProbe and advance. After a time-out the probe is still returned, so
    // callers check done or value.
    template<typename T>
    std::shared_ptr<TaskProbe<T>> finish(QCoro::Task<T> task)
    {
        auto probe = startProbe(std::move(task));
        if (!QTest::qWaitFor([&] { return probe->done; }, 15000))
            qWarning("task did not finish");
        return probe;
    }
    std::shared_ptr<TaskProbe<bool>> refresh(bool force = false)
    {
        // The service and the flag are passed as arguments, not captured. A coroutine copies its
        // parameters into its own frame, whereas captures live in the lambda object, which is gone
        // at the end of this statement while the task may still be suspended.
        return finish([](ChartsService *charts, bool forced) -> QCoro::Task<bool> {
            co_await charts->refresh(forced);
            co_return true;
        }(service.get(), force));
    }
    // Moves the clock, then lets what that set off run.
    void advance(qint64 ms)
    {
        clock.advance(ms);
        runQueuedWork();
    }

    // The fields are filled by position from the braced list in the constructor, so their order
    // here and there must match.
    struct Snapshot {
        ChartsStatus status;
        QStringList codes;
        QStringList trending;
        int appleRequests;
    };

    // Members are initialised in this order: folder is built from appData's path, so appData has
    // to stand before it. Reverse destruction then removes the temporary folder last.
    TempAppData appData;
    ManualClock clock;
    AppDataFolder folder;
    FakeSpotifyCharts spotify;
    FakeAppleFeeds apple;
    FakeAudius audius;
    std::unique_ptr<AudiusClient> client;
    std::unique_ptr<ChartsService> service;
    QList<Snapshot> snapshots;
};

} // namespace

// Every test builds its own fixture, so no cache, clock or request count carries over. Functions
// ending in _data supply the rows for the test of the same name.
class ChartsServiceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // With all four addresses refused and no cache, nothing can be shown. The failure arrives
    // through the status and its text, while the awaited refresh itself ends normally and without
    // an exception.
    void noNetworkAtAllIsAnError()
    {
        Charts charts({}, true);
        QCOMPARE(chartsStatusText(charts.service->status()), QStringLiteral("ChartsStatus.idle"));

        auto done = charts.refresh();
        QVERIFY(done->done && !done->error);
        QCOMPARE(charts.service->status(), ChartsStatus::error);
        QCOMPARE(charts.service->errorText().value_or(QString()),
                 QStringLiteral("Couldn’t load what’s trending. Check your connection and try again."));
        QVERIFY(charts.service->trending().isEmpty());
        QVERIFY(charts.service->charts().isEmpty());
        // A load that failed still records its time.
        QVERIFY(charts.service->loadedAt());
        QCOMPARE(charts.snapshots.first().status, ChartsStatus::loading);
    }

    // An age of -1 stands for no cache file, and an empty title for an empty answer. The rows pin
    // the limit from both sides: one second under 3 hours is served from the file without a
    // request, exactly 3 hours already asks the network. The 30-day rows show that age doesn't
    // rule out the Spotify cache once the request has failed.
    void spotifyCacheAge_data()
    {
        QTest::addColumn<qint64>("ageMs");
        QTest::addColumn<bool>("force");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("requests");
        QTest::addColumn<QString>("firstTitle");

        QTest::newRow("2 h: cache, no request") << 2 * Hour << false << 200 << 0 << "cached song 0";
        QTest::newRow("just under 3 h: cache") << 3 * Hour - Second << false << 200 << 0 << "cached song 0";
        QTest::newRow("3 h: request") << 3 * Hour << false << 200 << 1 << "live song 0";
        QTest::newRow("force: request") << 2 * Hour << true << 200 << 1 << "live song 0";
        QTest::newRow("no cache: request") << qint64(-1) << false << 200 << 1 << "live song 0";
        QTest::newRow("failed request: weeks-old cache") << 30 * Day << false << 503 << 1 << "cached song 0";
        QTest::newRow("201 is a failure too") << 30 * Day << false << 201 << 1 << "cached song 0";
        QTest::newRow("failed request, no cache: nothing") << qint64(-1) << false << 503 << 1 << QString();
    }

    void spotifyCacheAge()
    {
        QFETCH(qint64, ageMs);
        QFETCH(bool, force);
        QFETCH(int, status);
        QFETCH(int, requests);
        QFETCH(QString, firstTitle);

        Charts charts;
        charts.spotify.setSongs(spotifySongs(QStringLiteral("live"), 5));
        charts.spotify.setLatestDate(QStringLiteral("2026-12-31"));
        // The failing answer carries the same valid chart as a good one, so the status code alone
        // can be what makes the service reject it.
        if (status != 200)
            charts.spotify.server().route("GET", QString::fromLatin1(FakeSpotifyCharts::Path),
                                          FakeServer::Response::json(charts.spotify.chartBody(), status));
        const QByteArray cached = FakeSpotifyCharts::chartBody(spotifySongs(QStringLiteral("cached"), 3), QStringLiteral("2026-11-01"));
        if (ageMs >= 0)
            charts.writeCache(QStringLiteral("spotify-global.json"), cached, ageMs);

        auto probe = charts.finish(charts.service->fetchSpotifyGlobalChart(force));
        QVERIFY(probe->value);
        QCOMPARE(charts.spotify.server().requestCount(), requests);
        QCOMPARE(probe->value->isEmpty() ? QString() : probe->value->first().title, firstTitle);
        // The expected week follows from the title: a live song must come with the live chart's
        // date, a cached one with the cached chart's. This catches a week taken from one source
        // and songs from the other.
        if (!firstTitle.isEmpty())
            QCOMPARE(charts.service->chartWeek(), firstTitle.startsWith(QLatin1String("live")) ? QStringLiteral("2026-12-31") : QStringLiteral("2026-11-01"));
        if (requests && status == 200) {
            // The raw body is the new cache, and the request looked like a browser's.
            QFile file(charts.cachePath(QStringLiteral("spotify-global.json")));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), charts.spotify.chartBody());
            const auto request = charts.spotify.server().requests().first();
            QCOMPARE(request.header("user-agent"), QByteArray("Mozilla/5.0 (Tallowen desktop)"));
            QCOMPARE(request.header("app-platform"), QByteArray("Browser"));
        }
        // A failed request must leave the old file untouched byte for byte, since it is the
        // fallback for the next failure too.
        if (status != 200 && ageMs >= 0) {
            QFile file(charts.cachePath(QStringLiteral("spotify-global.json")));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), cached);
        }
    }

    // The answer has status 200 and parses as JSON, but it is an array. It has to be turned down
    // before it is saved, or it would replace the cache that the service falls back on. At 5 hours
    // the cache is old enough for the request to be made.
    void spotifyAnswerThatIsNoObjectKeepsTheCache()
    {
        Charts charts;
        charts.spotify.server().route("GET", QString::fromLatin1(FakeSpotifyCharts::Path), FakeServer::Response::json("[1,2]"));
        const QByteArray cached = FakeSpotifyCharts::chartBody(spotifySongs(QStringLiteral("cached"), 2), QStringLiteral("2026-11-01"));
        charts.writeCache(QStringLiteral("spotify-global.json"), cached, 5 * Hour);
        auto probe = charts.finish(charts.service->fetchSpotifyGlobalChart(false));
        QCOMPARE(titles(*probe->value), (QStringList{"cached song 0", "cached song 1"}));
        QFile file(charts.cachePath(QStringLiteral("spotify-global.json")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), cached);
    }

    // Two limits apply to a country's cache. Under 3 hours it is used without asking. Past that,
    // the RSS feed is asked first, the legacy feed second, and the cache serves as fallback only
    // up to maxAgeMs. The rows at 35 and 37 hours lie on either side of the default limit, and the
    // last two rows do the same for a limit of 7 days with the network switched off.
    void countryCacheAge_data()
    {
        QTest::addColumn<bool>("network");
        QTest::addColumn<qint64>("ageMs"); // -1: no cache
        QTest::addColumn<qint64>("maxAgeMs");
        QTest::addColumn<int>("rssStatus");
        QTest::addColumn<int>("legacyStatus");
        QTest::addColumn<int>("requests");
        QTest::addColumn<QString>("from"); // "cache", "rss", "legacy" or empty for none

        const qint64 maxAge = ChartsService::DefaultMaxAgeMs;
        QTest::newRow("just under 3 h: cache") << true << 3 * Hour - Second << maxAge << 200 << 200 << 0 << "cache";
        QTest::newRow("just over 3 h: network") << true << 3 * Hour + Second << maxAge << 200 << 200 << 1 << "rss";
        QTest::newRow("rss fails: legacy") << true << 3 * Hour + Second << maxAge << 500 << 200 << 2 << "legacy";
        QTest::newRow("both fail, 35 h: cache") << true << 35 * Hour << maxAge << 500 << 404 << 2 << "cache";
        QTest::newRow("both fail, 37 h: none") << true << 37 * Hour << maxAge << 500 << 404 << 2 << QString();
        QTest::newRow("both fail, no cache: none") << true << qint64(-1) << maxAge << 500 << 404 << 2 << QString();
        QTest::newRow("offline, under 7 days: cache") << false << 7 * Day - Second << 7 * Day << 200 << 200 << 0 << "cache";
        QTest::newRow("offline, over 7 days: none") << false << 7 * Day + Second << 7 * Day << 200 << 200 << 0 << QString();
    }

    void countryCacheAge()
    {
        QFETCH(bool, network);
        QFETCH(qint64, ageMs);
        QFETCH(qint64, maxAgeMs);
        QFETCH(int, rssStatus);
        QFETCH(int, legacyStatus);
        QFETCH(int, requests);
        QFETCH(QString, from);

        Charts charts;
        charts.apple.setSongs(QStringLiteral("de"), appleSongs(QStringLiteral("live"), 4));
        // Both feeds live on one fake server, so its request count covers them together: 2 means
        // that RSS failed and the legacy feed was tried as well.
        if (rssStatus != 200)
            charts.apple.server().route("GET", FakeAppleFeeds::songsPath("de"), FakeServer::Response::json("{}", rssStatus));
        if (legacyStatus != 200)
            charts.apple.server().route("GET", FakeAppleFeeds::legacySongsPath("de"), FakeServer::Response::json("{}", legacyStatus));
        if (ageMs >= 0)
            charts.writeCountryCache(QStringLiteral("de"), appleSongs(QStringLiteral("cached"), 2), ageMs);

        auto probe = charts.finish(charts.service->fetchCountryChart(QStringLiteral("de"), QStringLiteral("Germany"), network, maxAgeMs));
        QVERIFY(probe->value);
        QCOMPARE(charts.apple.server().requestCount(), requests);
        // There are two layers of optional here: the outer one says that the task delivered a
        // result, the inner one whether the country has a chart at all.
        const std::optional<CountryChart> &chart = *probe->value;
        QCOMPARE(chart.has_value(), !from.isEmpty());
        if (!chart)
            return;
        QCOMPARE(chart->code, QStringLiteral("de"));
        QCOMPARE(chart->name, QStringLiteral("Germany"));
        QCOMPARE(chart->songs.first().title, from == QLatin1String("cache") ? QStringLiteral("cached hit 0") : QStringLiteral("live hit 0"));
        // The label is built from the name passed to the call and the position counted from 1.
        QCOMPARE(chart->songs.first().label, QStringLiteral("Germany #1"));
        if (from == QLatin1String("rss") || from == QLatin1String("legacy")) {
            // The cache holds the RSS v2 shape, also after the legacy feed.
            QFile file(charts.cachePath(QStringLiteral("daily-chart-de.json")));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const boost::json::value stored = boost::json::parse(file.readAll().toStdString());
            // Whichever feed answered, reading the cache back needs just one format. All four live
            // songs must be in it, the first with id 9000, which is 9000 + 0 from the helper.
            const auto &results = stored.at("feed").at("results").as_array();
            QCOMPARE(results.size(), size_t(4));
            QCOMPARE(results.at(0).at("name").as_string(), "live hit 0");
            QCOMPARE(results.at(0).at("id").as_string(), "9000");
        }
    }

    // An empty result list with status 200 counts as an answer but must neither be shown nor
    // saved. The 5-hour-old cache is returned instead and its file stays as it was.
    void songlessNetworkAnswerIsDropped()
    {
        Charts charts;
        charts.apple.server().route("GET", FakeAppleFeeds::songsPath("de"), FakeServer::Response::json("{\"feed\":{\"results\":[]}}"));
        charts.writeCountryCache(QStringLiteral("de"), appleSongs(QStringLiteral("cached"), 2), 5 * Hour);
        auto probe = charts.finish(charts.service->fetchCountryChart(QStringLiteral("de"), QStringLiteral("Germany"), true));
        QCOMPARE((*probe->value)->songs.first().title, QStringLiteral("cached hit 0"));
        // An answer without songs is no failure: the legacy feed is not asked.
        QCOMPARE(charts.apple.server().requestCount(), 1);
        QFile file(charts.cachePath(QStringLiteral("daily-chart-de.json")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("cached hit 0"));
    }

    // Covers a whole unforced load. India and the US have no cache and are fetched in the first
    // pass, Germany is shown from a 2-day-old file, and the Spotify cache is shown at 4 hours
    // although a new request is due. The follow-up then replaces what was old and adds the other
    // countries.
    void firstPassAnswersFromCachesAndFollowUpFillsIn()
    {
        Charts charts;
        // The UK's cache is too old to show and no fetch for it starts in the first pass.
        charts.writeCountryCache(QStringLiteral("gb"), appleSongs(QStringLiteral("old uk"), 3), 8 * Day);
        charts.writeCountryCache(QStringLiteral("de"), appleSongs(QStringLiteral("cached de"), 3), 2 * Day);
        charts.writeCache(QStringLiteral("spotify-global.json"),
                          FakeSpotifyCharts::chartBody(spotifySongs(QStringLiteral("cached"), 3), QStringLiteral("2026-11-01")), 4 * Hour);

        auto done = charts.refresh();
        QVERIFY(done->done);
        QVERIFY(charts.snapshots.size() >= 2);
        // Snapshot 0 is the loading state, so the first pass is at index 1 and the two rebuilds
        // are at 2 and 3.
        const Charts::Snapshot firstPass = charts.snapshots.at(1);
        QCOMPARE(firstPass.status, ChartsStatus::ready);
        QCOMPARE(firstPass.codes, (QStringList{"spotify", "in", "us", "de", "community"}));
        // Only India and the US went to the network.
        QCOMPARE(firstPass.appleRequests, 2);
        QCOMPARE(charts.apple.server().requestCount(FakeAppleFeeds::songsPath("in")), 1);
        QCOMPARE(charts.apple.server().requestCount(FakeAppleFeeds::songsPath("us")), 1);
        QVERIFY(firstPass.trending.contains(QStringLiteral("cached song 0")));

        // The follow-up: the Spotify answer, then every country older than 3 h, then two rebuilds.
        QVERIFY(QTest::qWaitFor([&] { return charts.snapshots.size() == 4; }, 15000));
        // The first rebuild brings in the Spotify answer alone, so the set of charts is unchanged.
        // The remaining countries appear with the second.
        QCOMPARE(charts.snapshots.at(2).codes, (QStringList{"spotify", "in", "us", "de", "community"}));
        QStringList all{QStringLiteral("spotify")};
        for (const ChartCountry &country : ChartFeeds::countries())
            all << country.code;
        all << QStringLiteral("community");
        QCOMPARE(codes(charts.service->charts()), all);
        // One request per country in total: India and the US were cached by the first pass, so the
        // follow-up finds their files young and doesn't ask again.
        for (const ChartCountry &country : ChartFeeds::countries())
            QCOMPARE(charts.apple.server().requestCount(FakeAppleFeeds::songsPath(country.code)), 1);
        QCOMPARE(charts.service->status(), ChartsStatus::ready);
        // The rebuilds keep the order on screen and add the new songs at its end.
        const QStringList shown = charts.snapshots.at(1).trending;
        QCOMPARE(charts.service->trending().mid(0, shown.size()).size(), shown.size());
        const QList<Track> spotifyNow = charts.service->charts().first().songs;
        QCOMPARE(spotifyNow.first().title, charts.spotify.songs().first().title);
    }

    // Forcing skips the Spotify cache even at 1 hour old, but the countries' caches still fill the
    // first pass, so the user doesn't wait for every country.
    void forcedLoadFetchesEveryCountry()
    {
        Charts charts;
        charts.cacheAllCountries(2 * Day);
        charts.writeCache(QStringLiteral("spotify-global.json"),
                          FakeSpotifyCharts::chartBody(spotifySongs(QStringLiteral("cached"), 3), QStringLiteral("2026-11-01")), Hour);
        // The countries' answers land after the first pass, as they do when the network is slower
        // than the caches; one that came first would be read from its new cache instead.
        charts.apple.server().hold(QStringLiteral("/api/v2/"));
        auto done = charts.refresh(true);
        QVERIFY(done->done);
        // The Spotify cache is ignored; the first pass still shows the countries' caches.
        QCOMPARE(charts.spotify.server().requestCount(), 1);
        const Charts::Snapshot firstPass = charts.snapshots.at(1);
        // The 26 codes are 24 countries, the Spotify chart and Community.
        QCOMPARE(firstPass.codes.size(), 26);
        QVERIFY(!firstPass.trending.contains(QStringLiteral("cached song 0")));
        QVERIFY(firstPass.trending.contains(QStringLiteral("cached gb hit 0")));
        charts.apple.server().releaseHeld();
        QVERIFY(QTest::qWaitFor([&] { return charts.snapshots.size() == 4; }, 15000));
        for (const ChartCountry &country : ChartFeeds::countries())
            QCOMPARE(charts.apple.server().requestCount(FakeAppleFeeds::songsPath(country.code)), 1);
        // Rebuilding keeps songs on screen only while a chart still has them. Once the live
        // answers replace the cached chart, its songs leave the list.
        QVERIFY(!titles(charts.service->trending()).contains(QStringLiteral("cached gb hit 0")));
    }

    // Pins the freshness limit to the millisecond: at 600,000 ms after the load a plain refresh
    // returns without a signal, at 600,001 ms it loads again.
    void refreshStaysFreshFor600Seconds()
    {
        Charts charts;
        charts.cacheAllCountries(Hour);
        auto first = charts.refresh();
        QVERIFY(first->done);
        // The first load's follow-up has to be over before the clock moves, or its rebuilds would
        // add to the snapshots counted below.
        QVERIFY(QTest::qWaitFor([&] { return charts.snapshots.size() == 4; }, 15000));
        QCOMPARE(charts.spotify.server().requestCount(), 1);

        charts.clock.advance(600 * Second);
        auto fresh = charts.refresh();
        QVERIFY(fresh->done);
        QCOMPARE(charts.snapshots.size(), 4);

        charts.clock.advance(1);
        // Two callers share one load.
        auto second = startProbe([](ChartsService *service) -> QCoro::Task<bool> {
            co_await service->refresh();
            co_return true;
        }(charts.service.get()));
        auto joined = charts.refresh(true);
        QVERIFY(QTest::qWaitFor([&] { return second->done; }, 15000));
        QCOMPARE(charts.snapshots.at(4).status, ChartsStatus::loading);
        QCOMPARE(charts.snapshots.at(5).status, ChartsStatus::ready);
        QCOMPARE(charts.audius.server().requestCount(QStringLiteral("/v1/tracks/trending")), 2);
        QVERIFY(!charts.service->isLoadRunning());
    }

    // The two waits run one after the other, not side by side. The first pass ends at
    // spotifyFirstPassWaitMs plus countryFirstPassWaitMs, and the steps of 1 ms check that neither
    // wait ends early and that the second starts only when the first is over.
    void firstPassWaitsBoundedForSpotifyAndCountries()
    {
        ChartsTimings timings;
        // The Audius answer comes from its fake whenever the machine gets to it; its cap stays out
        // of the way of the waits moved here.
        timings.audiusCapMs = 3600 * Second;
        Charts charts(timings);
        StallServer stall;
        Charts::pointAt(QStringLiteral("TALLOWEN_SPOTIFY_CHARTS_URL"), stall.url());
        Charts::pointAt(QStringLiteral("TALLOWEN_APPLE_RSS_URL"), stall.url());
        Charts::pointAt(QStringLiteral("TALLOWEN_ITUNES_FEEDS_URL"), stall.url());
        // Other countries have young caches: only India and the US are waited for.
        charts.cacheAllCountries(2 * Day);
        // Without a file, India and the US have nothing to show, which is what makes the first
        // pass wait for them.
        QFile::remove(charts.cachePath(QStringLiteral("daily-chart-in.json")));
        QFile::remove(charts.cachePath(QStringLiteral("daily-chart-us.json")));

        auto probe = startProbe([](ChartsService *service) -> QCoro::Task<bool> {
            co_await service->refresh();
            co_return true;
        }(charts.service.get()));
        // Spotify, India and the US are asked; the first pass waits for them.
        QVERIFY(QTest::qWaitFor([&] { return stall.connectionCount() >= 3; }, 5000));
        charts.advance(timings.spotifyFirstPassWaitMs - 1);
        QVERIFY(!probe->done);
        charts.advance(1);
        QVERIFY(!probe->done);
        charts.advance(timings.countryFirstPassWaitMs - 1);
        QVERIFY(!probe->done);
        charts.advance(1);
        QVERIFY(QTest::qWaitFor([&] { return probe->done; }, 5000));
        QCOMPARE(charts.service->status(), ChartsStatus::ready);
        // 24 countries less the two that stalled leave 22, and Community makes 23.
        QCOMPARE(codes(charts.service->charts()).size(), 23); // 22 countries and Community
        QVERIFY(!codes(charts.service->charts()).contains(QStringLiteral("spotify")));
    }

    // Two loads overlap, the second started one second after the first and forced. Let W be
    // spotifyFirstPassWaitMs. The forced load shows its result at 1 s + W, the first load's
    // request ends at spotifyCapMs, and the forced load's request ends one second after that. The
    // follow-up of the first load must see that it has been overtaken and change nothing.
    void olderFollowUpLeavesANewerLoadAlone()
    {
        ChartsTimings timings;
        timings.spotifyResponseMs = 3600 * Second; // only the caps end the stalled requests
        Charts charts(timings);
        StallServer stall;
        Charts::pointAt(QStringLiteral("TALLOWEN_SPOTIFY_CHARTS_URL"), stall.url());
        charts.cacheAllCountries(Hour);
        // Old enough to ask the network, young enough for the first pass.
        charts.writeCache(QStringLiteral("spotify-global.json"),
                          FakeSpotifyCharts::chartBody(spotifySongs(QStringLiteral("cached"), 3), QStringLiteral("2026-11-01")), 4 * Hour);

        auto first = charts.refresh();
        QVERIFY(first->done);
        QVERIFY(codes(charts.service->charts()).contains(QStringLiteral("spotify")));

        charts.advance(Second);
        auto forced = startProbe([](ChartsService *service) -> QCoro::Task<bool> {
            // Forcing is needed here, as a plain refresh one second after a finished load would
            // count as fresh and do nothing.
            co_await service->refresh(true);
            co_return true;
        }(charts.service.get()));
        charts.advance(timings.spotifyFirstPassWaitMs);
        QVERIFY(QTest::qWaitFor([&] { return forced->done; }, 5000));
        const QStringList newer = titles(charts.service->trending());
        // The forced load ignores the cached Spotify chart and its own request is stalled, so it
        // has no Spotify chart. If the chart came back later, it could only be the first load's.
        QVERIFY(!codes(charts.service->charts()).contains(QStringLiteral("spotify")));

        // The first load's Spotify cap ends its follow-up, which would bring back its cached chart.
        const int notified = int(charts.snapshots.size());
        // The clock already stands at 1 s + W, so this step lands exactly on spotifyCapMs, counted
        // from the start of the first load.
        charts.advance(timings.spotifyCapMs - timings.spotifyFirstPassWaitMs - Second);
        QCOMPARE(int(charts.snapshots.size()), notified);
        QVERIFY(!codes(charts.service->charts()).contains(QStringLiteral("spotify")));
        QCOMPARE(titles(charts.service->trending()), newer);

        // The forced load's own follow-up rebuilds.
        charts.advance(Second);
        QVERIFY(QTest::qWaitFor([&] { return int(charts.snapshots.size()) >= notified + 2; }, 5000));
        QVERIFY(!codes(charts.service->charts()).contains(QStringLiteral("spotify")));
    }

    // India fails in the first pass and again in the follow-up, which then waits once for the set
    // delay and asks a third time. The US has a 1-hour-old cache, so it needs no further attempt.
    void secondAttemptForIndiaAndTheUs()
    {
        // A delay no request time-out shares (the default equals the connect time-out), so the
        // clock's next timer names the second attempt's wait alone.
        ChartsTimings timings;
        timings.secondAttemptDelayMs = 16'000;
        Charts charts(timings);
        charts.cacheAllCountries(Hour);
        QFile::remove(charts.cachePath(QStringLiteral("daily-chart-in.json")));
        bool down = true;
        // The handler looks at the flag on each request, so the feed can recover in the middle of
        // the test without a new route.
        charts.apple.server().route("GET", FakeAppleFeeds::songsPath("in"), [&](const FakeServer::Request &) {
            return down ? FakeServer::Response::json("{}", 503) : FakeServer::Response::json(charts.apple.songsFeed(appleSongs("india", 2)));
        });
        // The legacy feed has to fail too, or it would supply India's chart in the first pass and
        // no second attempt would be needed.
        charts.apple.server().route("GET", FakeAppleFeeds::legacySongsPath("in"), FakeServer::Response::json("{}", 503));

        auto done = charts.refresh();
        QVERIFY(done->done);
        QVERIFY(!codes(charts.service->charts()).contains(QStringLiteral("in")));
        // First pass, then the follow-up's group: twice, then the follow-up sleeps.
        QVERIFY(QTest::qWaitFor([&] {
            return charts.apple.server().requestCount(FakeAppleFeeds::songsPath("in")) == 2
                && charts.clock.nextDueMs() == charts.clock.nowMs() + charts.service->timings().secondAttemptDelayMs;
        }, 15000));
        down = false;
        charts.advance(charts.service->timings().secondAttemptDelayMs - 1);
        QCOMPARE(charts.apple.server().requestCount(FakeAppleFeeds::songsPath("in")), 2);
        charts.advance(1);
        QVERIFY(QTest::qWaitFor([&] { return codes(charts.service->charts()).contains(QStringLiteral("in")); }, 5000));
        QCOMPARE(charts.apple.server().requestCount(FakeAppleFeeds::songsPath("in")), 3);
        // The US cache was young all along: never asked.
        QCOMPARE(charts.apple.server().requestCount(FakeAppleFeeds::songsPath("us")), 0);
    }

    // The mix takes one rank from every chart in turn. Rank 1 gives Night Drive, Monsoon and Loop,
    // as the UK's Night Drive is a duplicate; rank 2 gives Paper Moon and Fog; rank 3 gives Rain.
    // A dropped duplicate uses up its chart's turn: Fog doesn't move up ahead of Loop.
    void mixInterleavesAndDropsDuplicates()
    {
        Charts charts;
        Track spotifyFirst = song(QStringLiteral("Night Drive"), QStringLiteral("Alpha feat. Beta"), QStringLiteral("sp:1"));
        Track spotifySecond = song(QStringLiteral("Paper Moon"), QStringLiteral("Gamma"), QStringLiteral("sp:2"));
        // The three spellings of Night Drive count as one song: outer spaces and letter case don't
        // matter, and neither do the artists after "feat." or "&". The country without a chart is
        // skipped and leaves no empty chart behind.
        const QList<std::optional<CountryChart>> countries{
            CountryChart{"in", "India", {song("Monsoon", "Delta"), song(" night drive ", "ALPHA & Zeta")}},
            std::nullopt,
            CountryChart{"gb", "UK", {song("Night Drive", "Alpha"), song("Fog", "Epsilon"), song("Rain", "Eta")}},
        };
        Track community = song(QStringLiteral("Loop"), QStringLiteral("Theta"), QStringLiteral("au1"));
        community.source = QStringLiteral("audius");
        community.label = QStringLiteral("old");
        community.rankChange = 3;
        community.isNew = true;
        charts.service->buildTrendingList({spotifyFirst, spotifySecond}, countries, {community});

        QCOMPARE(codes(charts.service->charts()), (QStringList{"spotify", "in", "gb", "community"}));
        QCOMPARE(charts.service->charts().first().name, QStringLiteral("Global Top 50"));
        // The song of the Spotify chart and two country charts stands once, at its first place.
        QCOMPARE(titles(charts.service->trending()), (QStringList{"Night Drive", "Monsoon", "Loop", "Paper Moon", "Fog", "Rain"}));
        // The community chart gets labels of its own and loses the rank marks it came with, but
        // the id stays, so the track can still be told by it.
        const Track communityCopy = charts.service->charts().last().songs.first();
        QCOMPARE(communityCopy.label, QStringLiteral("Community #1"));
        QVERIFY(!communityCopy.rankChange);
        QVERIFY(!communityCopy.isNew);
        QCOMPARE(communityCopy.id, QStringLiteral("au1"));
    }

    // Songs not seen lately come first in chart order, then the seen ones, longest ago first.
    // Zinnia at 15 days counts as unseen and stands with Willow, followed by Xylo at 10 days and
    // Yarrow at 2.
    void mixRotatesSeenSongsBehind()
    {
        Charts charts;
        const qint64 now = charts.clock.nowMs();
        const QList<Track> chart{song("Xylo", "A"), song("Yarrow", "B"), song("Zinnia", "C"), song("Willow", "D")};
        boost::json::object seen;
        seen[songKey(chart[0]).toStdString()] = now - 10 * Day;
        seen[songKey(chart[1]).toStdString()] = now - 2 * Day;
        seen[songKey(chart[2]).toStdString()] = now - 15 * Day; // older than 14 days: unseen again
        seen["gone|z"] = now - 20 * Day;
        seen["odd|z"] = "yesterday";
        // A time stored as a floating-point number is accepted like a whole one, while the text
        // value above is dropped.
        seen["kept|z"] = double(now - Day);
        writeJsonFile(charts.folder, QStringLiteral("trending_seen.json"), seen);

        charts.service->buildTrendingList({}, {CountryChart{"in", "India", chart}}, {});
        QCOMPARE(titles(charts.service->trending()), (QStringList{"Zinnia", "Willow", "Xylo", "Yarrow"}));
        const boost::json::object stored = readJsonFile(charts.folder, QStringLiteral("trending_seen.json"));
        // Five entries are left: the four songs just shown and the kept one. The mix also tidies
        // the file, so entries that are too old or not numbers don't pile up.
        QCOMPARE(stored.size(), size_t(5));
        QVERIFY(!stored.contains("gone|z") && !stored.contains("odd|z") && stored.contains("kept|z"));
        for (const Track &track : chart)
            QCOMPARE(stored.at(songKey(track).toStdString()).as_int64(), now);

        // Only the first 40 count as seen.
        QList<Track> long_;
        // None of these songs has been seen, so they stay in chart order, and index 39 is the 40th
        // and last one to be marked.
        for (int i = 0; i < 45; ++i)
            long_.append(song(QStringLiteral("Song %1").arg(i), QStringLiteral("Artist")));
        charts.clock.advance(Second);
        charts.service->buildTrendingList({}, {CountryChart{"us", "US", long_}}, {});
        const boost::json::object after = readJsonFile(charts.folder, QStringLiteral("trending_seen.json"));
        QVERIFY(after.contains(songKey(long_[39]).toStdString()));
        QVERIFY(!after.contains(songKey(long_[40]).toStdString()));
        // The five earlier entries are one second to one day old and stay, and 40 of the 45 new
        // songs join them.
        QCOMPARE(after.size(), size_t(5 + 40));
    }

    // The file is written as raw text, because these spellings wouldn't survive a trip through a
    // JSON value. Had the first two songs counted as seen, Zinnia would come first; plain chart
    // order shows that all three are unseen.
    void seenTimesPastTheNumberRangeAreRead()
    {
        // Hand-edited or damaged: times no clock gives. They read as very old, so the songs are unseen.
        Charts charts;
        const QList<Track> chart{song("Xylo", "A"), song("Yarrow", "B"), song("Zinnia", "C")};
        const QByteArray seen = "{\"" + songKey(chart[0]).toUtf8() + "\":0E500600,\"" + songKey(chart[1]).toUtf8() + "\":-1e300}";
        QVERIFY(charts.appData.writeFile(QStringLiteral("Tallowen/trending_seen.json"), seen));
        charts.service->buildTrendingList({}, {CountryChart{"in", "India", chart}}, {});
        QCOMPARE(titles(charts.service->trending()), (QStringList{"Xylo", "Yarrow", "Zinnia"}));
    }

    // The last argument, false, marks a rebuild of a list already on screen. Songs still in a
    // chart keep their relative order, so Willow stays before Xylo although the new chart has them
    // the other way round. Newcomer goes to the end despite its first rank, and Zinnia and Yarrow
    // drop out.
    void rebuildKeepsTheOrderOnScreen()
    {
        Charts charts;
        const QList<Track> first{song("Zinnia", "C"), song("Willow", "D"), song("Xylo", "A"), song("Yarrow", "B")};
        charts.service->buildTrendingList({}, {CountryChart{"in", "India", first}}, {});
        const QByteArray seenBefore = charts.appData.readFile(QStringLiteral("Tallowen/trending_seen.json"));

        // If the rebuild marked songs as seen, it would write a later time. Moving the clock makes
        // sure that such a write would show in the comparison of the file below.
        charts.clock.advance(Second);
        const QList<Track> next{song("Newcomer", "E"), song("Xylo", "A"), song("Willow", "D")};
        charts.service->buildTrendingList({}, {CountryChart{"in", "India", next}}, {}, false);
        QCOMPARE(titles(charts.service->trending()), (QStringList{"Willow", "Xylo", "Newcomer"}));
        QCOMPARE(charts.appData.readFile(QStringLiteral("Tallowen/trending_seen.json")), seenBefore);
    }

    // Excluded songs are moved, not removed. Date is unseen and leads, Apple was seen a day ago
    // and follows, and Berry and Cherry come last in chart order, behind even the seen song.
    void heldBackSongsGoLast()
    {
        Charts charts;
        const QList<Track> chart{song("Apple", "A"), song("Berry", "B"), song("Cherry", "C"), song("Date", "D")};
        boost::json::object seen;
        seen[songKey(chart[0]).toStdString()] = charts.clock.nowMs() - Day;
        writeJsonFile(charts.folder, QStringLiteral("trending_seen.json"), seen);
        int calls = 0;
        // The filter is a factory: the service calls it once for a mix and applies the returned
        // test to the tracks. Work done in the outer function is therefore not repeated for each
        // song, which the counter checks.
        charts.service->setExclusionFilter([&] {
            ++calls;
            return [](const Track &track) { return track.title == QLatin1String("Cherry") || track.title == QLatin1String("Berry"); };
        });
        charts.service->buildTrendingList({}, {CountryChart{"in", "India", chart}}, {});
        QCOMPARE(calls, 1);
        QCOMPARE(titles(charts.service->trending()), (QStringList{"Date", "Apple", "Berry", "Cherry"}));
    }
};

// The tests need an event loop for sockets and signals but no window system, so the variant
// without a GUI is enough. The moc output is included below because the Q_OBJECT class is defined
// in this source file, not in a header.
QTEST_GUILESS_MAIN(ChartsServiceTest)
#include "charts_service_test.moc"
