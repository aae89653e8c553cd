// What the lyrics panel shows: the state table over the lyrics cache, the lookup and the Player,
// then the panel over the real lyrics service and a fake LRCLIB that first cannot answer: the
// panel ends in "Couldn’t load lyrics. Try again." instead of waiting for ever, and a retry finds
// the song's timed lyrics.

#include "services/lyrics/lyrics_service.h"
#include "support/fakes/lrclib/fake_lrclib.h"
#include "support/manual_clock.h"
#include "support/store_fixture.h"
#include "support/temp_app_data.h"
#include "ui/nowplaying/lyrics_panel_model.h"
#include "support/records/test_records.h"

#include <QTest>

#include <atomic>

#include <boost/json/serialize.hpp>

namespace {

using State = LyricsPanelModel::State;

Lyrics timedLyrics()
{
    Lyrics lyrics;
    lyrics.synced = true;
    lyrics.lines = {{300, QStringLiteral("Harbour lights are burning low")}, {1400, QStringLiteral("Every ship is coming home")}};
    return lyrics;
}

Lyrics plainLyrics()
{
    Lyrics lyrics;
    lyrics.lines = {{0, QStringLiteral("Just words")}, {0, QString()}, {0, QStringLiteral("More words")}};
    return lyrics;
}

Track song(const QString &source = QStringLiteral("audius"))
{
    return testSong(QStringLiteral("D7KyD"), {.title = QStringLiteral("Harbour Lights"), .artist = QStringLiteral("Lumen Tide"),
                                         .source = source, .seconds = 4});
}

QByteArray json(const boost::json::value &value)
{
    return QByteArray::fromStdString(boost::json::serialize(value));
}

} // namespace

Q_DECLARE_METATYPE(LyricsPanelModel::Inputs)

class LyricsPanelTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theStateComesFromTheCacheThenTheLookup_data()
    {
        QTest::addColumn<LyricsPanelModel::Inputs>("inputs");
        QTest::addColumn<State>("state");
        LyricsPanelModel::Inputs in;
        in.track = song();

        LyricsPanelModel::Inputs cached = in;
        cached.cached = std::optional<Lyrics>(timedLyrics());
        QTest::newRow("cached timed lyrics") << cached << State::Synced;
        cached.cached = std::optional<Lyrics>(plainLyrics());
        QTest::newRow("cached plain lyrics") << cached << State::Plain;
        cached.cached = std::optional<Lyrics>(Lyrics::instrumentalRecord());
        QTest::newRow("cached instrumental") << cached << State::Instrumental;
        cached.cached = std::optional<Lyrics>();
        QTest::newRow("known to have none") << cached << State::NoLyrics;
        // The cache decides even when the lookup brought something else.
        cached.lookupEnded = true;
        cached.lookupValue = timedLyrics();
        QTest::newRow("the cache over the lookup") << cached << State::NoLyrics;

        QTest::newRow("looking up") << in << State::Loading;
        LyricsPanelModel::Inputs failed = in;
        failed.lookupEnded = true;
        // The server could not be reached and nothing was found anywhere: a retry, not a wait.
        QTest::newRow("the lookup could not reach the server") << failed << State::Failed;
        failed.lookupValue = timedLyrics();
        QTest::newRow("an older cache file's lyrics") << failed << State::Synced;
        failed.lookupValue = plainLyrics();
        QTest::newRow("an older cache file's plain lyrics") << failed << State::Plain;

        // A chart song is never looked up: it waits for the Player to find its playable version.
        LyricsPanelModel::Inputs chart;
        chart.track = song(QStringLiteral("chart"));
        chart.lookupEnded = true;
        QTest::newRow("a chart song while the Player resolves it") << chart << State::Loading;
        chart.playerFailedOnTrack = true;
        QTest::newRow("a chart song the Player could not play") << chart << State::NoLyrics;
    }

    void theStateComesFromTheCacheThenTheLookup()
    {
        QFETCH(LyricsPanelModel::Inputs, inputs);
        QFETCH(State, state);
        QCOMPARE(LyricsPanelModel::decide(inputs).state, state);
    }

    void aFailedLookupEndsInARetryThatFindsTheLyrics()
    {
        TempAppData appData;
        FakeLrclib lrclib;
        std::atomic_bool reachable = false;
        // The song's record while the service answers; a 503 before.
        const boost::json::object record = FakeLrclib::record(
            QStringLiteral("Harbour Lights"), QStringLiteral("Lumen Tide"), 4,
            QStringLiteral("[00:00.30]Harbour lights are burning low\n[00:01.40]Every ship is coming home"), QString());
        const auto answer = [&](bool search) {
            if (!reachable)
                return FakeServer::Response::json(R"({"message":"Service unavailable","name":"ServiceUnavailable","statusCode":503})", 503);
            return FakeServer::Response::json(search ? QByteArray("[]") : json(record));
        };
        lrclib.server().route("GET", FakeLrclib::getPath(), [&](const FakeServer::Request &) { return answer(false); });
        lrclib.server().route("GET", FakeLrclib::searchPath(), [&](const FakeServer::Request &) { return answer(true); });
        lrclib.exportEnvironment();
        ManualClock clock;
        LyricsService service(appData.path(QStringLiteral("lyrics")), clock);
        StoreFixture fixture;

        LyricsPanelModel panel;
        panel.setService(&service);
        panel.setPlayer(fixture.player);
        panel.setTrack(song());
        QCOMPARE(panel.state(), State::Loading);
        QCOMPARE(panel.viewKey(), QStringLiteral("loading"));
        QTRY_COMPARE(panel.state(), State::Failed);
        QCOMPARE(panel.viewKey(), QStringLiteral("failed"));
        QCOMPARE(panel.message(), QStringLiteral("Couldn’t load lyrics. Try again."));
        QVERIFY(!service.hasCachedLyrics(song()));

        reachable = true;
        panel.retry();
        QCOMPARE(panel.state(), State::Loading);
        QTRY_COMPARE(panel.state(), State::Synced);
        QCOMPARE(panel.viewKey(), QStringLiteral("stage-D7KyD"));
        QCOMPARE(panel.lyrics().lines.size(), 2);
        // Asked once per song: a further change of the Player asks nothing more.
        const int requests = lrclib.server().requestCount();
        fixture.player->setState(PlayState::Playing);
        QCOMPARE(lrclib.server().requestCount(), requests);
        qunsetenv("TALLOWEN_LRCLIB_URL");
    }

    void anotherSongIsAskedForAndTheFirstAnswerIgnored()
    {
        TempAppData appData;
        FakeLrclib lrclib;
        lrclib.exportEnvironment();
        ManualClock clock;
        LyricsService service(appData.path(QStringLiteral("lyrics")), clock);

        LyricsPanelModel panel;
        panel.setService(&service);
        // The catalogue has timed lyrics for Harbour Lights and plain ones for Tidewater.
        panel.setTrack(song());
        Track tidewater = song();
        tidewater.id = QStringLiteral("q3xWm");
        tidewater.title = QStringLiteral("Tidewater");
        panel.setTrack(tidewater);
        QTRY_COMPARE(panel.state(), State::Plain);
        QCOMPARE(panel.viewKey(), QStringLiteral("plain-q3xWm"));
        QVERIFY(panel.plainLines().size() > 1);
        // The first song's lookup ran on and filled the cache, but the panel follows the new song.
        QTRY_VERIFY(service.hasCachedLyrics(song()));
        QCOMPARE(panel.state(), State::Plain);
        qunsetenv("TALLOWEN_LRCLIB_URL");
    }
};

QTEST_GUILESS_MAIN(LyricsPanelTest)
#include "lyrics_panel_test.moc"
