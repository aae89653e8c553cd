#include "app/startup/app_composition.h"
#include "app/startup/web_player_prestart.h"
#include "app/store/app_store.h"
#include "player/player.h"
#include "spotify/webplayer/player_page_server.h"
#include "spotify/webplayer/spotify_playback_error.h"
#include "support/fakes/spotify/playback_store_rig.h"
#include "support/fakes/spotify/scripted_player_page.h"
#include "support/records/test_records.h"

#include <QTest>

#include <QCoroTask>

#include <memory>

namespace {

const QString PageDevice = QStringLiteral("page-device-1");

boost::json::object settingsWithMode(const QString &mode)
{
    boost::json::object settings;
    if (!mode.isEmpty())
        settings["quality"] = mode.toStdString();
    return settings;
}

// The store on the Spotify fakes with a scripted page that reports ready as soon as it is launched.
struct Rig {
    ScriptedPlayerPage *page = nullptr;
    PlaybackStoreRig rig;

    explicit Rig(bool linked = true, const QString &mode = QString())
        : rig(
              [this](PlayerLog &) {
                  auto scripted = std::make_unique<ScriptedPlayerPage>();
                  page = scripted.get();
                  return scripted;
              },
              WebPlayerSettings(), settingsWithMode(mode))
    {
        if (linked)
            QVERIFY(rig.link());
        page->readyOnLaunch({PageDevice}, &rig.spotify.api);
    }

    ManualClock &clock() { return rig.spotify.clock; }
    AppStore &store() { return *rig.store; }
    AppComposition &app() { return *rig.app; }
    SpotifyPlayback &playback() { return *rig.playback; }
    bool becomesReady() { return LinkedSpotifyRig::waitUntil([this] { return playback().deviceId() == PageDevice; }); }
};

Track spotifySong(const QString &id)
{
    return testSong(id, {.source = QStringLiteral("spotify"), .seconds = 200, .uri = QStringLiteral("spotify:track:") + id});
}

} // namespace

class WebPlayerPrestartTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theWebPlayerStartsSecondsAfterTheRootView_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<qint64>("delayMs");
        QTest::newRow("full") << QStringLiteral("full") << WebPlayerPrestart::PrestartDelayMs;
        QTest::newRow("chosen automatically") << QString() << WebPlayerPrestart::PrestartDelayMs;
        QTest::newRow("lite") << QStringLiteral("lite") << WebPlayerPrestart::LitePrestartDelayMs;
    }

    void theWebPlayerStartsSecondsAfterTheRootView()
    {
        QFETCH(QString, mode);
        QFETCH(qint64, delayMs);
        Rig rig(true, mode);
        QVERIFY(!rig.store().started());
        rig.app().webPlayerPrestart()->schedule();
        QVERIFY(rig.store().started());
        rig.clock().advance(delayMs - 1);
        QCOMPARE(rig.page->launches(), 0);
        rig.clock().advance(1);
        QCOMPARE(rig.page->launches(), 1);
        QVERIFY(rig.becomesReady());

        // The first song goes straight to the page that is already there.
        rig.rig.spotify.api.clearRequests();
        rig.rig.player->play(spotifySong(QStringLiteral("s1")));
        QVERIFY(LinkedSpotifyRig::waitUntil([&] { return rig.rig.player->state() == PlayState::Playing; }));
        QCOMPARE(rig.page->launches(), 1);
        const QList<FakeSpotifyWebApi::Request> plays = rig.rig.spotify.api.requestsTo(QStringLiteral("/v1/me/player/play"));
        QCOMPARE(plays.size(), 1);
        QCOMPARE(plays.first().queryItem(QStringLiteral("device_id")), PageDevice);
    }

    void noPrestartWhenNothingNeedsIt_data()
    {
        QTest::addColumn<QString>("why");
        QTest::newRow("not linked") << QStringLiteral("unlinked");
        QTest::newRow("a Connect device is chosen") << QStringLiteral("device");
        QTest::newRow("the page is ready already") << QStringLiteral("ready");
    }

    void noPrestartWhenNothingNeedsIt()
    {
        QFETCH(QString, why);
        Rig rig(why != QLatin1String("unlinked"));
        int launches = 0;
        if (why == QLatin1String("device")) {
            rig.playback().setTarget(QStringLiteral("speaker"));
        } else if (why == QLatin1String("ready")) {
            rig.app().webPlayerPrestart()->prestart();
            QVERIFY(rig.becomesReady());
            launches = 1;
        }
        rig.app().webPlayerPrestart()->schedule();
        rig.clock().advance(WebPlayerPrestart::PrestartDelayMs);
        QTest::qWait(20);
        QCOMPARE(rig.page->launches(), launches);
    }

    void linkingAfterTheStartStartsTheWebPlayerAndUnlinkingEndsIt()
    {
        Rig rig(false);
        rig.app().webPlayerPrestart()->schedule();
        rig.clock().advance(WebPlayerPrestart::PrestartDelayMs);
        QCOMPARE(rig.page->launches(), 0);

        QVERIFY(rig.rig.link());
        QVERIFY(rig.becomesReady());
        QCOMPARE(rig.page->launches(), 1);
        QVERIFY(rig.playback().pageServer().isListening());

        rig.rig.account->disconnect();
        QVERIFY(LinkedSpotifyRig::waitUntil([&] { return !rig.page->isBrowserRunning(); }));
        QCOMPARE(rig.playback().deviceId(), QString());
        QVERIFY(LinkedSpotifyRig::waitUntil([&] { return !rig.playback().pageServer().isListening(); }));
        QCOMPARE(rig.page->launches(), 1);
    }

    void anInstallEndsTheWebPlayerAtOnce()
    {
        Rig rig;
        rig.app().webPlayerPrestart()->prestart();
        QVERIFY(rig.becomesReady());
        rig.app().endChildProcesses();
        QVERIFY(!rig.page->isBrowserRunning());
        QCOMPARE(rig.page->closes(), 1);
        QCOMPARE(rig.playback().deviceId(), QString());
    }

    void unlinkingWhileThePlayerStartsFailsTheWait()
    {
        Rig rig;
        rig.page->readyOnLaunch({}, nullptr);
        bool failed = false;
        QString text;
        [](SpotifyPlayback *playback, bool *refused, QString *said) -> QCoro::Task<void> {
            try {
                auto ready = playback->ensureReady();
                co_await std::move(ready);
            } catch (const SpotifyPlaybackError &error) {
                *refused = true;
                *said = error.message();
            }
        }(&rig.playback(), &failed, &text);
        QCOMPARE(rig.page->launches(), 1);
        rig.rig.account->disconnect();
        QVERIFY(LinkedSpotifyRig::waitUntil([&] { return failed; }));
        QCOMPARE(text, QStringLiteral("Connect your account in Settings to play this song."));
    }
};

QTEST_GUILESS_MAIN(WebPlayerPrestartTest)
#include "web_player_prestart_test.moc"
