#include "app/startup/app_composition.h"
#include "app/startup/web_player_prestart.h"
#include "app/store/app_store.h"
#include "platform/browser/browser_process.h"
#include "player/player.h"
#include "spotify/webplayer/hidden_player_browser.h"
#include "spotify/webplayer/player_page_server.h"
#include "support/fakes/spotify/fake_playback_script.h"
#include "support/fakes/spotify/playback_store_rig.h"
#include "support/records/test_records.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <boost/json/object.hpp>

#include <unistd.h>

namespace {

const char Chromium[] = "/usr/bin/chromium";
constexpr int BrowserWaitMs = 30000;
const QString PageDevice = QStringLiteral("e2e-page-device");

WebPlayerSettings settingsFor(const QUrl &scriptBase)
{
    WebPlayerSettings settings;
    settings.playbackScriptUrl = WebPlayerSettings::playbackScriptUrlAt(scriptBase);
    settings.headless = true;
    // The browser refuses its sandbox as root, which is how the tests run here.
    settings.noSandbox = ::geteuid() == 0;
    return settings;
}

// The process ids of the sound server's playback streams that belong to process group `group`.
QList<qint64> soundStreamsOf(qint64 group)
{
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("sink-inputs")});
    pactl.waitForFinished();
    QList<qint64> pids;
    static const QRegularExpression processId(QStringLiteral("application\\.process\\.id = \"(\\d+)\""));
    auto matches = processId.globalMatch(QString::fromUtf8(pactl.readAllStandardOutput()));
    while (matches.hasNext()) {
        const qint64 pid = matches.next().captured(1).toLongLong();
        if (::getpgid(pid_t(pid)) == group)
            pids.append(pid);
    }
    return pids;
}

Track spotifySong()
{
    return testSong(QStringLiteral("e2e"), {.title = QStringLiteral("A song"), .source = QStringLiteral("spotify"), .seconds = 180,
                                       .uri = QStringLiteral("spotify:track:e2e")});
}

} // namespace

// From the store's prestart to a song that sounds on the null sink: the real hidden browser runs
// the real page, which loads a stand-in for the service's playback script; the Web API is the fake.
class WebPlayerEndToEndTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (!QFileInfo(QLatin1String(Chromium)).isExecutable())
            QSKIP("Chromium is not installed");
        QProcess pactl;
        pactl.start(QStringLiteral("pactl"), {QStringLiteral("info")});
        QVERIFY2(pactl.waitForFinished() && pactl.exitCode() == 0, "No sound server: run this through scripts/test");
        qputenv("TALLOWEN_BROWSER", Chromium);
    }

    void prestartToASoundingSong()
    {
        FakePlaybackScript script;
        const WebPlayerSettings settings = settingsFor(script.baseUrl());
        HiddenPlayerBrowser *browser = nullptr;
        QTemporaryDir profiles;
        PlaybackStoreRig rig(
            [&](PlayerLog &log) {
                auto hidden = std::make_unique<HiddenPlayerBrowser>(settings, profiles.path(), log);
                browser = hidden.get();
                return hidden;
            },
            settings);
        QVERIFY(rig.link());
        FakeSpotifyWebApi &api = rig.spotify.api;
        // The service tells the page's player to play what the app asked for.
        api.setPlayerListener([&](const FakeSpotifyWebApi::Request &request) {
            if (request.path != QLatin1String("/v1/me/player/play") || !request.json().is_object())
                return;
            FakePlaybackScript::State playing;
            playing.uri = QString::fromStdString(std::string(request.json().as_object().at("uris").as_array().at(0).as_string()));
            playing.durationMs = 180000;
            script.changeState(playing);
        });

        rig.app->webPlayerPrestart()->schedule();
        rig.spotify.clock.advance(WebPlayerPrestart::PrestartDelayMs);
        QTRY_VERIFY_WITH_TIMEOUT(browser->isBrowserRunning(), BrowserWaitMs);
        const qint64 pid = *browser->pid();
        QTRY_VERIFY_WITH_TIMEOUT(script.hasCall(QStringLiteral("created Tallowen Player 0.8")), BrowserWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(script.hasCall(QStringLiteral("connect")), BrowserWaitMs);
        api.addDevice({PageDevice, QStringLiteral("Tallowen Player")});
        script.becomeReady(PageDevice);
        QTRY_COMPARE_WITH_TIMEOUT(rig.playback->deviceId(), PageDevice, BrowserWaitMs);

        rig.player->play(spotifySong());
        QTRY_COMPARE_WITH_TIMEOUT(rig.player->state(), PlayState::Playing, BrowserWaitMs);
        const QList<FakeSpotifyWebApi::Request> plays = api.requestsTo(QStringLiteral("/v1/me/player/play"));
        QCOMPARE(plays.size(), 1);
        QCOMPARE(plays.first().queryItem(QStringLiteral("device_id")), PageDevice);
        QTRY_VERIFY_WITH_TIMEOUT(!soundStreamsOf(pid).isEmpty(), BrowserWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(rig.playback->reportedDurationMs(), 180000, BrowserWaitMs);
        QCOMPARE(rig.playback->isPaused(), false);

        // A pause fades the page out; it pauses itself, so the Web API is not asked.
        rig.player->togglePlay();
        QCOMPARE(rig.player->state(), PlayState::Paused);
        QTRY_VERIFY_WITH_TIMEOUT(script.hasCall(QStringLiteral("pause")), BrowserWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(rig.playback->pageServer().pausedReported(), BrowserWaitMs);
        for (int step = 0; step < 20; ++step)
            rig.spotify.clock.advance(100);
        QTest::qWait(50);
        QCOMPARE(api.requestsTo(QStringLiteral("/v1/me/player/pause")).size(), 0);

        // Play fades the page back in; a volume change during that fade is where it ends.
        rig.player->togglePlay();
        QCOMPARE(rig.player->state(), PlayState::Playing);
        const int before = int(script.volumes().size());
        QTRY_VERIFY_WITH_TIMEOUT(script.volumes().size() > before && script.volumes().last() > 0.0, BrowserWaitMs);
        rig.player->setVolume(0.3);
        QTRY_COMPARE_WITH_TIMEOUT(script.volumes().last(), 0.3, BrowserWaitMs);
        QTest::qWait(400);
        QCOMPARE(script.volumes().last(), 0.3);

        // An install ends the browser with all its helpers at once.
        rig.app->endChildProcesses();
        QVERIFY(!browser->isBrowserRunning());
        QTRY_VERIFY_WITH_TIMEOUT(BrowserProcess::liveGroupMembers(pid).isEmpty(), BrowserWaitMs);
        QCOMPARE(rig.playback->deviceId(), QString());
    }
};

QTEST_GUILESS_MAIN(WebPlayerEndToEndTest)
#include "web_player_end_to_end_test.moc"
