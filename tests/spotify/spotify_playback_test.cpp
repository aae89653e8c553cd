/*
 * Drives a SpotifyPlayback against a scripted page and a fake Web API, on a clock that moves when
 * the test advances it. Each test builds its own Rig, starts the playback's coroutines as probes,
 * and then plays the outside world by hand: page reports, device lists, failing or held answers,
 * passing time. The results are read back from the requests the fake API recorded, from
 * player.log, and from the playback's own pause state and position estimate. Order matters
 * throughout: a page script or a failing answer has to be in place before the call that will meet
 * it, and a probe must be finished before its value or error is read.
 */
#include "spotify/playback/spotify_device_not_found.h"
#include "spotify/playback/spotify_playback.h"
#include "spotify/webplayer/player_page_server.h"
#include "spotify/webplayer/spotify_playback_error.h"
#include "support/fakes/spotify/linked_spotify_rig.h"
#include "support/fakes/spotify/scripted_player_page.h"
#include "support/task_probe.h"

#include <QSignalSpy>
#include <QTest>

#include <boost/json/serialize.hpp>

#include <memory>

namespace {

// The id the page reports unless a test names another. The log checks expect it shortened to its
// first six characters, "page-d" and an ellipsis, so changing the start of this id breaks them.
const QString PageDevice = QStringLiteral("page-device-1");

// A linked account on a ManualClock, the fakes behind it, and a SpotifyPlayback whose page is
// scripted by the test.
struct Rig {
    LinkedSpotifyRig spotify;
    // Not owned: the unique_ptr goes to the playback, and this is just a view of it. Tests use it
    // right after building a Rig, so the factory below has to run inside SpotifyPlayback's
    // constructor. The same object serves later restarts too, which is why launches() can reach 2.
    ScriptedPlayerPage *page = nullptr;
    // Declared after `spotify` so that it is destroyed first, while the account and clock handed
    // to its constructor still exist.
    std::unique_ptr<SpotifyPlayback> playback;

    // With `linked` false the account stays without a link, which is the state
    // withoutALinkNothingIsSent needs.
    explicit Rig(bool linked = true)
    {
        if (linked)
            QVERIFY(spotify.link());
        // The page factory captures `this` to fill in `page`, so a Rig has to stay at the address
        // where it was built.
        playback = std::make_unique<SpotifyPlayback>(
            *spotify.account, spotify.appData.path(QStringLiteral("player.log")),
            [this](PlayerLog &) {
                auto scripted = std::make_unique<ScriptedPlayerPage>();
                // Taken before the return, because the unique_ptr gives up the page when it is
                // handed over.
                page = scripted.get();
                return scripted;
            },
            WebPlayerSettings(), spotify.clock);
        // Forgets whatever linking sent, so later request checks start from an empty list.
        spotify.api.clearRequests();
    }

    FakeSpotifyWebApi &api() { return spotify.api; }
    ManualClock &clock() { return spotify.clock; }

    // Starts the page and has it report ready as `device`, which the Web API then knows.
    void makeReady(const QString &device = PageDevice)
    {
        // The script has to be set before ensureReady(), since that call is what launches the page
        // and the launch is what plays the script.
        page->readyOnLaunch({device}, &spotify.api);
        const auto ready = startProbe(playback->ensureReady());
        QVERIFY(LinkedSpotifyRig::waitUntil([&] { return ready->done; }));
        QCOMPARE(ready->value, device);
        // Drops the requests of the start itself. Tests that call makeReady() can then compare
        // playerLines() with the full list of what they caused.
        spotify.api.clearRequests();
    }

    // Waits for the probe to be done, which covers failure as well as success. A true result
    // therefore says nothing about the outcome, and callers check `error` or `value` afterwards.
    template<typename T>
    static bool finish(const std::shared_ptr<TaskProbe<T>> &probe)
    {
        return LinkedSpotifyRig::waitUntil([&] { return probe->done; });
    }

    // Keeps the requests in the order they were sent and leaves out everything outside the player,
    // such as account traffic. The prefix also takes in the longer paths: /v1/me/player/play,
    // /pause, /seek and /devices.
    QList<FakeSpotifyWebApi::Request> playerRequests() const
    {
        QList<FakeSpotifyWebApi::Request> found;
        for (const FakeSpotifyWebApi::Request &request : spotify.api.requests()) {
            if (request.path.startsWith(QLatin1String("/v1/me/player")))
                found.append(request);
        }
        return found;
    }
    // "PUT /v1/me/player/play dev uri" lines: path, device query and the body's uri or device.
    QStringList playerLines() const
    {
        QStringList lines;
        for (const FakeSpotifyWebApi::Request &request : playerRequests()) {
            // A part that is absent adds nothing, so a transfer, which names its device in the
            // body, reads "PUT /v1/me/player {...}". The body is added as raw text, so the order
            // of its JSON fields counts in comparisons. Other query items, such as a seek's
            // position_ms, do not show up here and must be read from the request.
            QString line = QString::fromLatin1(request.method) + QLatin1Char(' ') + request.path;
            const QString device = request.queryItem(QStringLiteral("device_id"));
            if (!device.isEmpty())
                line += QLatin1Char(' ') + device;
            if (!request.body.isEmpty())
                line += QLatin1Char(' ') + QString::fromUtf8(request.body);
            lines << line;
        }
        return lines;
    }
    // Reads the file anew on each call, so the text includes what was logged up to that moment.
    // The file name must match the one given to the playback in the constructor.
    QString logText() const { return QString::fromUtf8(spotify.appData.readFile(QStringLiteral("player.log"))); }
};

// A coroutine that gives true once `task` has finished without failing.
QCoro::Task<bool> succeeded(QCoro::Task<void> task)
{
    // An error thrown by the task leaves through this co_await, skips the co_return and ends up in
    // the probe's `error`. The task is a by-value parameter, so it lives in this coroutine's frame
    // for as long as it is awaited.
    co_await std::move(task);
    co_return true;
}

} // namespace

// Qt Test runs each private slot as a test. Where a slot of the same name ending in _data exists,
// it fills a table first and the test runs once per row, so the two names must be changed together
// and QFETCH must use the column names given there.
class SpotifyPlaybackTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Covers two plays that arrive while the page is still starting. Both wait on the same launch,
    // the later one replaces the earlier, and the replaced one finishes without an error even
    // though it never sent a request.
    void twoQuickPlaysShareOneStartAndOnlyTheSecondPlays()
    {
        Rig rig;
        // No device is scripted, so the launch stays pending until the test calls ready() itself.
        // That leaves room to look at the state in between.
        rig.page->readyOnLaunch({}, nullptr);
        const auto first = startProbe(succeeded(rig.playback->playUri(QStringLiteral("spotify:track:first"))));
        const auto second = startProbe(succeeded(rig.playback->playUri(QStringLiteral("spotify:track:second"), 5000)));
        QCOMPARE(rig.page->launches(), 1);
        QVERIFY(!first->done);
        QVERIFY(rig.page->loadPage());
        // The API has to know the device before the page reports ready, because the waiting play
        // may go out as soon as it does.
        rig.api().addDevice({PageDevice, QStringLiteral("Tallowen Player")});
        rig.page->ready(PageDevice);
        QVERIFY(Rig::finish(first));
        QVERIFY(Rig::finish(second));
        QVERIFY(!first->error && !second->error);
        QCOMPARE(rig.page->launches(), 1);
        // A single line proves that the first play was dropped. The body has position_ms because
        // 5000 was passed in; the third play below passes no position and its body has none.
        QCOMPARE(rig.playerLines(), QStringList({"PUT /v1/me/player/play " + PageDevice
                                                 + " {\"uris\":[\"spotify:track:second\"],\"position_ms\":5000}"}));
        QCOMPARE(rig.api().playerState()->uri, QStringLiteral("spotify:track:second"));
        QCOMPARE(rig.playback->isPaused(), false);
        // The page has sent no progress report and the clock has not moved, so this 5000 comes
        // from the play request itself.
        QCOMPARE(rig.playback->estimatedPositionMs(), 5000);
        const QString log = rig.logText();
        QVERIFY(log.contains(QStringLiteral("starting the hidden player\n")));
        QVERIFY(log.contains(QStringLiteral("hidden player started (process 4001)\n")));
        QVERIFY2(log.contains(QStringLiteral("api PUT /v1/me/player/play (device page-d\u2026) -> 204\n")), qPrintable(log));
        // Ready now: the next play goes straight out.
        const auto third = startProbe(succeeded(rig.playback->playUri(QStringLiteral("spotify:track:third"))));
        QVERIFY(Rig::finish(third));
        QCOMPARE(rig.page->launches(), 1);
        QVERIFY(rig.playerLines().last().endsWith(QStringLiteral("{\"uris\":[\"spotify:track:third\"]}")));
    }

    // The rows climb a ladder of recovery steps: play, transfer to the device and play again,
    // start a fresh player and play there, give up. Each 404 pushes the play one step further, and
    // `expected` is the exact list of requests, so an extra or missing attempt fails the row.
    void aPlayTheServiceNoLongerKnowsIsRecovered_data()
    {
        QTest::addColumn<int>("notFounds"); // 404 answers to the play request
        QTest::addColumn<bool>("targetSet");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("fails");
        const QString play = QStringLiteral("PUT /v1/me/player/play ");
        const QString body = QStringLiteral(" {\"uris\":[\"spotify:track:x\"]}");
        // One 404: the first play fails, the transfer wakes the device without starting playback
        // (play is false), and the second play succeeds. That makes three requests.
        QTest::newRow("transfer then retry") << 1 << false
            << QStringList({play + PageDevice + body, "PUT /v1/me/player {\"device_ids\":[\"" + PageDevice + "\"],\"play\":false}",
                            play + PageDevice + body}) << false;
        // Two 404s use up the play and its retry. The fresh player reports a new id, and the play
        // goes to it directly, with no transfer before it.
        QTest::newRow("then a fresh player") << 2 << false
            << QStringList({play + PageDevice + body, "PUT /v1/me/player {\"device_ids\":[\"" + PageDevice + "\"],\"play\":false}",
                            play + PageDevice + body, play + "page-device-2" + body}) << false;
        // The third 404 hits the play on the fresh player. The ladder ends there: no further
        // transfer, no second restart, and the caller gets the error.
        QTest::newRow("the fresh player fails too") << 3 << false
            << QStringList({play + PageDevice + body, "PUT /v1/me/player {\"device_ids\":[\"" + PageDevice + "\"],\"play\":false}",
                            play + PageDevice + body, play + "page-device-2" + body}) << true;
        // With a chosen device the ladder stops after the retry, because a new hidden page would
        // not bring a speaker back. The same two 404s that the page survives are therefore a
        // failure here.
        QTest::newRow("a chosen device is not restarted") << 2 << true
            << QStringList({play + "speaker" + body, "PUT /v1/me/player {\"device_ids\":[\"speaker\"],\"play\":false}",
                            play + "speaker" + body}) << true;
    }

    void aPlayTheServiceNoLongerKnowsIsRecovered()
    {
        QFETCH(int, notFounds);
        QFETCH(bool, targetSet);
        QFETCH(QStringList, expected);
        QFETCH(bool, fails);
        Rig rig;
        rig.makeReady();
        // Scripts the second launch. It has to follow makeReady(), which sets its own script for
        // the first one. Rows without a restart leave it unused.
        rig.page->readyOnLaunch({QStringLiteral("page-device-2")}, &rig.api());
        rig.api().addDevice({QStringLiteral("speaker"), QStringLiteral("Kitchen")});
        if (targetSet)
            rig.playback->setTarget(QStringLiteral("speaker"));
        // Only the play path fails, `notFounds` times in a row. The transfer goes to the shorter
        // path /v1/me/player and is not meant to use up any of these answers.
        rig.api().failNext(QStringLiteral("/v1/me/player/play"), FakeSpotifyWebApi::notFound(), notFounds);
        const auto play = startProbe(succeeded(rig.playback->playUri(QStringLiteral("spotify:track:x"))));
        QVERIFY(Rig::finish(play));
        QCOMPARE(rig.playerLines(), expected);
        QCOMPARE(bool(play->error), fails);
        // The failure keeps its own type, so a caller can tell a lost device from the other
        // playback errors.
        if (fails)
            QVERIFY(play->errorAs<SpotifyDeviceNotFound>());
        // True for the rows with two and three 404s on the page. makeReady() already accounts for
        // one launch, so a restart brings the count to 2.
        const bool restarted = notFounds >= 2 && !targetSet;
        QCOMPARE(rig.page->launches(), restarted ? 2 : 1);
        QCOMPARE(rig.logText().contains(QStringLiteral("Spotify no longer knows the player: starting a fresh one")), restarted);
        QCOMPARE(rig.logText().contains(QStringLiteral("restarting the hidden player")), restarted);
    }

    // An older play may be deep in its recovery when a newer one arrives. Once the fresh player is
    // ready the older play has to notice that it was replaced and end quietly, or the old song
    // would start on the new device.
    void aNewerPlayEndsAnOlderOneAfterItsRecovery()
    {
        Rig rig;
        rig.makeReady();
        rig.page->readyOnLaunch({}, nullptr);
        // Two failures are what it takes to push the older play past its retry and into the
        // restart.
        rig.api().failNext(QStringLiteral("/v1/me/player/play"), FakeSpotifyWebApi::notFound(), 2);
        const auto older = startProbe(succeeded(rig.playback->playUri(QStringLiteral("spotify:track:old"))));
        // The second launch shows that the older play has consumed both 404s. Starting the newer
        // play sooner could let it meet one of them.
        QVERIFY(LinkedSpotifyRig::waitUntil([&] { return rig.page->launches() == 2; }));
        const auto newer = startProbe(succeeded(rig.playback->playUri(QStringLiteral("spotify:track:new"))));
        QVERIFY(rig.page->loadPage());
        rig.api().addDevice({QStringLiteral("page-device-2"), QStringLiteral("Tallowen Player")});
        rig.page->ready(QStringLiteral("page-device-2"));
        QVERIFY(Rig::finish(older));
        QVERIFY(Rig::finish(newer));
        QVERIFY(!older->error && !newer->error);
        const QStringList lines = rig.playerLines();
        // Just one request names the new device, and the next check shows that it carries the new
        // song.
        QCOMPARE(lines.filter(QStringLiteral("page-device-2")).size(), 1);
        QVERIFY(lines.last().contains(QStringLiteral("spotify:track:new")));
    }

    void pauseWaitsForThePageFade_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("the page pauses itself") << true;
        QTest::newRow("the page does not") << false;
    }

    // Pausing the page is a request with a deadline. The page picks up a "pause" command on its
    // next volume poll, fades out and reports itself paused; if that report does not come in time,
    // the playback pauses the device through the Web API.
    void pauseWaitsForThePageFade()
    {
        QFETCH(bool, confirmed);
        Rig rig;
        rig.makeReady();
        rig.page->progress(30000, 200000, false);
        rig.clock().advance(500);
        const auto pause = startProbe(succeeded(rig.playback->pause()));
        // The pause shows at once, before the page has answered, and the position freezes at 30000
        // + 500 ms.
        QCOMPARE(rig.playback->isPaused(), true);
        QCOMPARE(rig.playback->estimatedPositionMs(), 30500);
        const ScriptedPlayerPage::VolumeAnswer poll = rig.page->pollVolume();
        QCOMPARE(poll.command, QStringLiteral("pause"));
        QCOMPARE(poll.sequence, 1);
        // Fifteen checks pass and the pause is still waiting. The sixteenth, after the branch
        // below, ends it either way: through the page's report if there was one, or through the
        // direct request.
        for (int step = 0; step < 15; ++step)
            rig.clock().advance(SpotifyPlayback::FadePauseCheckMs);
        QVERIFY(!pause->done);
        if (confirmed)
            rig.page->state(QStringLiteral("paused spotify:track:x"));
        rig.clock().advance(SpotifyPlayback::FadePauseCheckMs);
        QVERIFY(Rig::finish(pause));
        QVERIFY(!pause->error);
        if (confirmed) {
            // The page did the work itself, so a Web API request here would be a second, needless
            // pause.
            QCOMPARE(rig.playerLines(), QStringList());
            QVERIFY(!rig.logText().contains(QStringLiteral("fade-pause")));
        } else {
            QCOMPARE(rig.playerLines(), QStringList({"PUT /v1/me/player/pause " + PageDevice}));
            QVERIFY(rig.logText().contains(QStringLiteral("the player didn\u2019t fade-pause in time: pausing it directly")));
        }

        // Resume fades the page back in and asks the Web API to play on.
        const auto resume = startProbe(succeeded(rig.playback->resume()));
        QVERIFY(Rig::finish(resume));
        QCOMPARE(rig.page->pollVolume().command, QStringLiteral("play"));
        // This play has no body: without uris the service carries on with the current song and
        // does not start one.
        QCOMPARE(rig.playerLines().last(), "PUT /v1/me/player/play " + PageDevice);
        QCOMPARE(rig.playback->isPaused(), false);
    }

    void aPageThatComesBackWithinTwelveSecondsIsKept_data()
    {
        QTest::addColumn<qint64>("backAfterMs"); // -1: never
        QTest::newRow("back after 5 s") << qint64(5000);
        QTest::newRow("not back") << qint64(-1);
    }

    // A page that drops its connection keeps its browser for a while. ensureReady() first waits
    // for it to report again, and only when ReconnectWaitMs has run out does it close the page and
    // launch a new one.
    void aPageThatComesBackWithinTwelveSecondsIsKept()
    {
        QFETCH(qint64, backAfterMs);
        Rig rig;
        rig.makeReady();
        rig.page->notReady();
        // The device id is given up as soon as the page is not ready, although the browser is
        // still running.
        QCOMPARE(rig.playback->deviceId(), QString());
        const auto ready = startProbe(rig.playback->ensureReady());
        QVERIFY(!ready->done);
        if (backAfterMs >= 0) {
            rig.clock().advance(backAfterMs);
            rig.page->ready(PageDevice);
            QVERIFY(Rig::finish(ready));
            QCOMPARE(*ready->value, PageDevice);
            // One launch and no close: the page that came back is the one that was there before.
            QCOMPARE(rig.page->launches(), 1);
            QCOMPARE(rig.page->closes(), 0);
            return;
        }
        // Must be scripted before the clock moves, because the wait running out triggers the
        // relaunch.
        rig.page->readyOnLaunch({QStringLiteral("page-device-2")}, &rig.api());
        rig.clock().advance(SpotifyPlayback::ReconnectWaitMs);
        QVERIFY(Rig::finish(ready));
        QCOMPARE(*ready->value, QStringLiteral("page-device-2"));
        QCOMPARE(rig.page->launches(), 2);
        QCOMPARE(rig.page->closes(), 1);
        QVERIFY(rig.logText().contains(QStringLiteral("the player didn\u2019t reconnect: starting a fresh one")));
    }

    void aPageThatNeverBecomesReadyFailsAfterThirtyFiveSeconds_data()
    {
        QTest::addColumn<QString>("pageError"); // reported by the page while it starts
        QTest::addColumn<QString>("expected");
        QTest::newRow("no page error") << QString() << QStringLiteral("The player didn\u2019t start. Try again.");
        QTest::newRow("the page's last error") << QStringLiteral("Spotify player could not connect.")
                                              << QStringLiteral("Something went wrong playing this song. Try again.");
    }

    // The limit belongs to the launch, not to each caller. Whoever joins a start later gets only
    // the time that is left, and all of them fail together with the same sentence.
    void aPageThatNeverBecomesReadyFailsAfterThirtyFiveSeconds()
    {
        QFETCH(QString, pageError);
        QFETCH(QString, expected);
        Rig rig;
        const auto starter = startProbe(rig.playback->ensureReady());
        QVERIFY(rig.page->loadPage());
        // This error does not end the start; it is kept and changes the sentence shown when time
        // runs out. Compare aFatalPageErrorFailsTheStartAtOnce, where the start fails without any
        // time passing.
        if (!pageError.isEmpty())
            rig.page->sdkError(pageError);
        rig.clock().advance(10000);
        const auto joiner = startProbe(succeeded(rig.playback->playUri(QStringLiteral("spotify:track:x"))));
        // Stops 1 ms short of the limit: 10000 + (35000 - 10000 - 1) = 34999, and the start is
        // still pending. The next millisecond fails both callers, though the second has waited
        // only 25 s.
        rig.clock().advance(SpotifyPlayback::StartWaitMs - 10000 - 1);
        QVERIFY(!starter->done);
        rig.clock().advance(1);
        QVERIFY(Rig::finish(starter));
        QVERIFY(Rig::finish(joiner));
        QCOMPARE(starter->errorAs<SpotifyPlaybackError>()->message(), expected);
        QCOMPARE(joiner->errorAs<SpotifyPlaybackError>()->message(), expected);
        // Waited for, not checked directly, since the browser may still be closing when the
        // callers get their error.
        QVERIFY(LinkedSpotifyRig::waitUntil([&] { return !rig.page->isBrowserRunning(); }));
        QVERIFY(rig.logText().contains(QStringLiteral("the hidden player never became ready (35 s)")));
        QCOMPARE(rig.playerLines(), QStringList());
        QCOMPARE(rig.page->launches(), 1);

        // The next request starts afresh.
        rig.page->readyOnLaunch({QStringLiteral("page-device-2")}, &rig.api());
        // A failed start is not remembered: this call launches again and succeeds.
        const auto again = startProbe(rig.playback->ensureReady());
        QVERIFY(Rig::finish(again));
        QCOMPARE(*again->value, QStringLiteral("page-device-2"));
    }

    // An account error cannot be cured by waiting, so it fails the start while the clock stands
    // still. The waiting caller and the playbackError signal carry the same sentence, and the
    // signal comes once.
    void aFatalPageErrorFailsTheStartAtOnce()
    {
        Rig rig;
        QSignalSpy errors(rig.playback.get(), &SpotifyPlaybackInterface::playbackError);
        const auto ready = startProbe(rig.playback->ensureReady());
        QVERIFY(rig.page->loadPage());
        rig.page->sdkError(QStringLiteral("account_error: Premium required"));
        QVERIFY(Rig::finish(ready));
        QVERIFY(ready->errorAs<SpotifyPlaybackError>());
        QCOMPARE(errors.count(), 1);
        QCOMPARE(ready->errorAs<SpotifyPlaybackError>()->message(), errors.at(0).at(0).toString());
        QVERIFY(LinkedSpotifyRig::waitUntil([&] { return !rig.page->isBrowserRunning(); }));
    }

    // When the browser cannot be launched, the launcher's own sentence reaches the caller
    // unchanged.
    void aLaunchFailureFailsEveryWaiter()
    {
        Rig rig;
        rig.page->failNextLaunch(QStringLiteral("Install Google Chrome or Chromium to play this song."));
        const auto ready = startProbe(rig.playback->ensureReady());
        QVERIFY(Rig::finish(ready));
        QCOMPARE(ready->errorAs<SpotifyPlaybackError>()->message(), QStringLiteral("Install Google Chrome or Chromium to play this song."));
        // The page server's wait is back at its default value, so nothing of the failed start
        // lingers there.
        QCOMPARE(rig.playback->pageServer().readyWait(), PlayerPageServer::ReadyWait());
    }

    // Shutting down in the middle of a start has to end that start as well. Its caller gets the
    // same sentence as a play without a linked account, and both the browser and the page server
    // are gone once shutdown() has finished.
    void shutdownFailsAPendingStart()
    {
        Rig rig;
        const auto ready = startProbe(rig.playback->ensureReady());
        QVERIFY(rig.page->isBrowserRunning());
        QVERIFY(rig.playback->pageServer().isListening());
        const auto shutdown = startProbe(succeeded(rig.playback->shutdown()));
        QVERIFY(Rig::finish(shutdown));
        QVERIFY(Rig::finish(ready));
        QCOMPARE(ready->errorAs<SpotifyPlaybackError>()->message(), QStringLiteral("Connect your account in Settings to play this song."));
        QVERIFY(!rig.page->isBrowserRunning());
        QVERIFY(!rig.playback->pageServer().isListening());
        // No wait is left behind: the 35 s passing later changes nothing.
        rig.clock().advance(SpotifyPlayback::StartWaitMs);
        QCOMPARE(rig.page->launches(), 1);
    }

    // Five devices are known to the API and two are listed. Comparing ids would hide only this
    // page's device; the app's other copies have ids of their own and are recognised by their
    // names, including an earlier one.
    void listDevicesHidesTheAppsOwnPlayers()
    {
        Rig rig;
        rig.makeReady();
        rig.api().addDevice({QStringLiteral("other-copy"), QStringLiteral("Tallowen Player")});
        rig.api().addDevice({QStringLiteral("older-app"), QStringLiteral("Quorvex Player")});
        // A restricted device is still listed and carries its flag, so the caller decides what to
        // do with it.
        rig.api().addDevice({QStringLiteral("kitchen"), QStringLiteral("Kitchen"), QStringLiteral("Speaker"), true});
        rig.api().addDevice({QStringLiteral("phone"), QStringLiteral("Robin's phone"), QStringLiteral("Smartphone")});
        const auto devices = startProbe(rig.playback->listDevices());
        QVERIFY(Rig::finish(devices));
        QCOMPARE(devices->value->size(), 2);
        const SpotifyDevice kitchen = devices->value->at(0);
        QCOMPARE(kitchen.id, QStringLiteral("kitchen"));
        QCOMPARE(kitchen.name, QStringLiteral("Kitchen"));
        QCOMPARE(kitchen.type, QStringLiteral("Speaker"));
        QCOMPARE(kitchen.restricted, true);
        QCOMPARE(devices->value->at(1).id, QStringLiteral("phone"));
        QCOMPARE(devices->value->at(1).restricted, false);
    }

    // An answer that makes no sense gives an empty list, not an error. Within a list, bad entries
    // are dropped one by one and the rest are kept.
    void listDevicesReadsOddAnswers_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QStringList>("expected"); // "id|name|type"
        QTest::newRow("no devices key") << QByteArray("{}") << QStringList();
        QTest::newRow("devices not a list") << QByteArray("{\"devices\":7}") << QStringList();
        // The number, the string and the entry without an id are dropped. "a" has no name and no
        // type, so it gets the name "Device" and an empty type; "b" has a number for a name, which
        // counts as missing, but its type is kept.
        QTest::newRow("odd entries") << QByteArray("{\"devices\":[1,\"x\",{\"name\":\"no id\"},{\"id\":\"a\"},{\"id\":\"b\",\"name\":5,\"type\":\"TV\"}]}")
                                     << QStringList({"a|Device|", "b|Device|TV"});
        QTest::newRow("not JSON") << QByteArray("{devices") << QStringList();
    }

    void listDevicesReadsOddAnswers()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QStringList, expected);
        Rig rig;
        // failNext() replaces the next answer whatever its status, here a 200 with an odd body. No
        // page is started in this test: listing devices does not need one.
        rig.api().failNext(QStringLiteral("/v1/me/player/devices"), FakeSpotifyWebApi::status(200, answer));
        const auto devices = startProbe(rig.playback->listDevices());
        QVERIFY(Rig::finish(devices));
        QStringList found;
        for (const SpotifyDevice &device : *devices->value)
            found << device.id + QLatin1Char('|') + device.name + QLatin1Char('|') + device.type;
        QCOMPARE(found, expected);
    }

    // Between reports the position is worked out from the last one plus the time since. From
    // 170000, 4 s later gives 174000; another 20 s would give 194000, which is past the end and is
    // held at the duration of 180000. A paused report does not run on at all.
    void theEstimateRunsOnFromTheLastReport()
    {
        Rig rig;
        rig.makeReady();
        rig.page->progress(170000, 180000, false);
        QCOMPARE(rig.playback->estimatedPositionMs(), 170000);
        rig.clock().advance(4000);
        QCOMPARE(rig.playback->estimatedPositionMs(), 174000);
        rig.clock().advance(20000);
        QCOMPARE(rig.playback->estimatedPositionMs(), 180000);
        QCOMPARE(rig.playback->reportedDurationMs(), 180000);
        rig.page->progress(0, 180000, true);
        rig.clock().advance(5000);
        QCOMPARE(rig.playback->estimatedPositionMs(), 0);

        // A seek holds off the reports still on their way for 1.2 s.
        rig.page->progress(10000, 180000, false);
        const auto seek = startProbe(succeeded(rig.playback->seek(90000)));
        QVERIFY(Rig::finish(seek));
        QCOMPARE(rig.playerLines(), QStringList({"PUT /v1/me/player/seek " + PageDevice}));
        // The position travels in the query, so the line compared above does not show it.
        QCOMPARE(rig.playerRequests().last().queryItem(QStringLiteral("position_ms")), QStringLiteral("90000"));
        // A report from before the seek took effect. Taking it would make the position jump back
        // from 90000 to 10250, so it is ignored.
        rig.page->progress(10250, 180000, false);
        QCOMPARE(rig.playback->estimatedPositionMs(), 90000);
        rig.clock().advance(SpotifyPlayback::SeekSettleMs);
        rig.page->progress(91200, 180000, false);
        QCOMPARE(rig.playback->estimatedPositionMs(), 91200);
    }

    // The time spent loading counts from the first loading report, and further ones do not restart
    // it. At 12999 ms the state still counts as fresh; at 13000 ms it is stale, although the
    // latest report is only 1 ms old. One report without loading clears it.
    void loadingForMoreThanTwelveSecondsIsStale()
    {
        Rig rig;
        rig.makeReady();
        rig.page->progress(0, 180000, false, true);
        rig.clock().advance(12999);
        rig.page->progress(0, 180000, false, true);
        QVERIFY(!rig.playback->isStateStale());
        rig.clock().advance(1);
        QVERIFY(rig.playback->isStateStale());
        QCOMPARE(rig.playback->lastProgressReportMs(), rig.clock().nowMs() - 1);
        rig.page->progress(100, 180000, false, false);
        QVERIFY(!rig.playback->isStateStale());
    }

    // `requests` counts what was actually sent, retries included. A 401 or a 429 is tried once
    // more, so one of them ends in success after two requests and two of them end in an error. A
    // 403 or a server error is not retried.
    void requestFailuresHaveTheirSentences_data()
    {
        QTest::addColumn<QList<int>>("statuses"); // answers in turn; 0 = the premium 403
        QTest::addColumn<QString>("expected"); // empty: success
        QTest::addColumn<int>("requests");
        QTest::newRow("premium") << QList<int>{0} << QStringLiteral("Playing this song needs Spotify Premium.") << 1;
        QTest::newRow("other 403") << QList<int>{403} << QStringLiteral("This song can\u2019t be played on this account.") << 1;
        QTest::newRow("server error") << QList<int>{502} << QStringLiteral("Couldn\u2019t play this song. Try again.") << 1;
        QTest::newRow("one 401") << QList<int>{401} << QString() << 2;
        QTest::newRow("two 401") << QList<int>{401, 401} << QStringLiteral("Couldn\u2019t play this song. Try again.") << 2;
        QTest::newRow("one 429") << QList<int>{429} << QString() << 2;
        QTest::newRow("two 429") << QList<int>{429, 429} << QStringLiteral("Couldn\u2019t play this song. Try again.") << 2;
    }

    void requestFailuresHaveTheirSentences()
    {
        QFETCH(QList<int>, statuses);
        QFETCH(QString, expected);
        QFETCH(int, requests);
        Rig rig;
        rig.makeReady();
        // A song plays on the page, so the seek has something to move.
        rig.page->progress(5000, 200000, false);
        // Each pass queues one more answer for the same path, and the requests meet them in this
        // order. Once they are used up the fake answers normally, which is how the rows with a
        // single 401 or 429 succeed.
        for (int status : std::as_const(statuses)) {
            FakeSpotifyWebApi::Answer answer;
            // Both kinds of refusal have status 403, so the table marks the premium one with 0.
            if (status == 0)
                answer = FakeSpotifyWebApi::forbidden(true);
            else if (status == 401)
                answer = FakeSpotifyWebApi::unauthorized();
            else if (status == 429)
                answer = FakeSpotifyWebApi::tooManyRequests(std::nullopt);
            else
                answer = FakeSpotifyWebApi::status(status, "{\"error\":\"x\"}");
            rig.api().failNext(QStringLiteral("/v1/me/player/seek"), answer);
        }
        const auto seek = startProbe(succeeded(rig.playback->seek(1000)));
        // The 429's wait runs on the clock.
        QVERIFY(LinkedSpotifyRig::waitUntil([&] {
            // Time moves on with every check, so the test need not know how long the wait before a
            // retry is.
            rig.clock().advance(100);
            return seek->done;
        }));
        if (expected.isEmpty())
            QVERIFY(!seek->error);
        else
            QCOMPARE(seek->errorAs<SpotifyPlaybackError>()->message(), expected);
        QCOMPARE(rig.playerRequests().size(), requests);
        // A failed request is logged together with the body of its answer.
        if (statuses.first() == 502)
            QVERIFY(rig.logText().contains(QStringLiteral("api PUT /v1/me/player/seek (device page-d\u2026) -> 502 {\"error\":\"x\"}\n")));
    }

    // A play that the user asked for fails with a sentence to show, while a state poll, which runs
    // without the user asking, ends quietly.
    void withoutALinkNothingIsSent()
    {
        Rig rig(false);
        rig.playback->setTarget(QStringLiteral("speaker"));
        const auto play = startProbe(succeeded(rig.playback->playUri(QStringLiteral("spotify:track:x"))));
        QVERIFY(Rig::finish(play));
        QCOMPARE(play->errorAs<SpotifyPlaybackError>()->message(), QStringLiteral("Connect your account in Settings to play this song."));
        QCOMPARE(rig.playerRequests().size(), 0);
        const auto state = startProbe(succeeded(rig.playback->pollRemoteState()));
        QVERIFY(Rig::finish(state));
        QVERIFY(!state->error);
    }

    void aStateReadOlderThanACommandIsDropped()
    {
        // The device's state was asked for, then the user paused: the answer to the older read
        // still says "playing" and must not undo the pause.
        Rig rig;
        rig.makeReady();
        rig.api().addDevice({QStringLiteral("speaker"), QStringLiteral("Kitchen")});
        rig.api().setPlayerState(FakeSpotifyWebApi::PlayerState{QStringLiteral("speaker"), QStringLiteral("spotify:track:x"), 42000, 200000, true});
        rig.playback->setTarget(QStringLiteral("speaker"));
        // The hold also catches the longer pause path: the count reaches 2 below once the pause
        // request is sent.
        rig.api().hold(QStringLiteral("/v1/me/player"));
        const auto poll = startProbe(succeeded(rig.playback->pollRemoteState()));
        // The read has to be on its way before the pause is given. The other way round it would be
        // newer than the command, and its answer would count.
        QVERIFY(LinkedSpotifyRig::waitUntil([&] { return rig.api().heldCount() == 1; }));
        const auto pause = startProbe(succeeded(rig.playback->pause()));
        QVERIFY(LinkedSpotifyRig::waitUntil([&] { return rig.api().heldCount() == 2; }));
        QCOMPARE(rig.playback->isPaused(), true);
        rig.api().releaseHeld();
        QVERIFY(Rig::finish(poll));
        QVERIFY(Rig::finish(pause));
        QVERIFY(!pause->error);
        QCOMPARE(rig.playback->isPaused(), true);
        rig.clock().advance(5000);
        // Taking the old answer would have brought in 42000. No other report has set a position,
        // and being paused, the 5 s add nothing.
        QCOMPARE(rig.playback->estimatedPositionMs(), 0);

        // A read asked for after the command has its say.
        const auto later = startProbe(succeeded(rig.playback->pollRemoteState()));
        QVERIFY(Rig::finish(later));
        QCOMPARE(rig.playback->isPaused(), true);
        // By now the pause has reached the service, so this read says paused at 42000 and is taken
        // as it is.
        QCOMPARE(rig.playback->estimatedPositionMs(), 42000);
    }

    void aConnectDevicePlaysOnByItsClock()
    {
        // The service's device plays by the clock: the state the app polls moves on while it plays,
        // stands while it is paused, and stops at the start once the song is over.
        Rig rig;
        rig.makeReady();
        rig.api().setPlayerClock(&rig.clock());
        rig.api().addDevice({QStringLiteral("speaker"), QStringLiteral("Kitchen"), QStringLiteral("Speaker")});
        const auto moved = startProbe(succeeded(rig.playback->transferTo(QStringLiteral("speaker"), false)));
        QVERIFY(Rig::finish(moved));
        const auto play = startProbe(succeeded(rig.playback->playUri(QStringLiteral("spotify:track:track7"), 10000)));
        QVERIFY(Rig::finish(play));
        QVERIFY(!play->error);
        const qint64 duration = rig.api().playerState()->durationMs;
        // Long enough that the positions checked below, up to 40000, lie well before the end of
        // the song.
        QVERIFY(duration > 60000);
        // Polls once and waits for the answer, so the values checked after it take the service's
        // state into account.
        const auto poll = [&rig] {
            const auto polled = startProbe(succeeded(rig.playback->pollRemoteState()));
            QVERIFY(Rig::finish(polled));
            QVERIFY(!polled->error);
        };

        rig.clock().advance(30000);
        poll();
        QCOMPARE(rig.playback->isPaused(), false);
        // Started at 10000, plus the 30 s that passed.
        QCOMPARE(rig.playback->estimatedPositionMs(), 40000);
        QCOMPARE(rig.playback->reportedDurationMs(), duration);

        const auto pause = startProbe(succeeded(rig.playback->pause()));
        QVERIFY(Rig::finish(pause));
        QVERIFY(!pause->error);
        QCOMPARE(rig.api().playerState()->playing, false);
        rig.clock().advance(30000);
        poll();
        QCOMPARE(rig.playback->isPaused(), true);
        // Another 30 s went by, but the service's device was paused and did not move.
        QCOMPARE(rig.playback->estimatedPositionMs(), 40000);

        const auto resume = startProbe(succeeded(rig.playback->resume()));
        QVERIFY(Rig::finish(resume));
        QVERIFY(!resume->error);
        // The song resumes at 40000, so moving on by its full length passes the end whatever that
        // length is.
        rig.clock().advance(duration);
        poll();
        QCOMPARE(rig.playback->isPaused(), true);
        QCOMPARE(rig.playback->estimatedPositionMs(), 0);
    }

    // Walks through a whole visit to another device: moving there, volume, polling, pausing and
    // coming back. While a target is set the commands go to that device through the Web API; once
    // it is cleared they go to the page again.
    void aConnectDeviceIsSteeredThroughTheWebApi()
    {
        Rig rig;
        rig.makeReady();
        rig.api().addDevice({QStringLiteral("speaker"), QStringLiteral("Kitchen")});
        const auto moved = startProbe(succeeded(rig.playback->transferTo(QStringLiteral("speaker"), true)));
        QVERIFY(Rig::finish(moved));
        QCOMPARE(rig.playback->target(), QStringLiteral("speaker"));
        QCOMPARE(rig.playerLines(), QStringList({"PUT /v1/me/player {\"device_ids\":[\"speaker\"],\"play\":true}"}));

        const auto volume = startProbe(succeeded(rig.playback->setDeviceVolume(0.456)));
        QVERIFY(Rig::finish(volume));
        // The share is sent as a whole percentage: 0.456 is 45.6 %, rounded to 46.
        QCOMPARE(rig.api().device(QStringLiteral("speaker"))->volumePercent, 46);

        rig.api().setPlayerState(FakeSpotifyWebApi::PlayerState{QStringLiteral("speaker"), QStringLiteral("spotify:track:x"), 42000, 200000, true});
        const auto poll = startProbe(succeeded(rig.playback->pollRemoteState()));
        QVERIFY(Rig::finish(poll));
        QCOMPARE(rig.playback->estimatedPositionMs(), 42000);
        QCOMPARE(rig.playback->reportedDurationMs(), 200000);
        QCOMPARE(rig.playback->isPaused(), false);

        // A pause on a device goes straight to the Web API, without a page command.
        rig.api().clearRequests();
        const auto pause = startProbe(succeeded(rig.playback->pause()));
        QVERIFY(Rig::finish(pause));
        QCOMPARE(rig.playerLines(), QStringList({"PUT /v1/me/player/pause speaker"}));
        QCOMPARE(rig.page->pollVolume().command, QString());

        // Back: the device pauses (its failure ignored) and the song carries on in the page.
        rig.api().clearRequests();
        // The device may be unreachable by the time the user comes back. Its failed pause must not
        // keep the song from going on in the page.
        rig.api().failNext(QStringLiteral("/v1/me/player/pause"), FakeSpotifyWebApi::status(502));
        const auto back = startProbe(succeeded(rig.playback->returnFromDevice(QStringLiteral("spotify:track:x"), true, 43000)));
        QVERIFY(Rig::finish(back));
        QVERIFY(!back->error);
        QCOMPARE(rig.playback->target(), std::nullopt);
        // The device is paused first and the page plays second, so the song is not meant to sound
        // in both places. The page takes it up at the 43000 ms passed in.
        QCOMPARE(rig.playerLines(), QStringList({"PUT /v1/me/player/pause speaker",
                                                 "PUT /v1/me/player/play " + PageDevice + " {\"uris\":[\"spotify:track:x\"],\"position_ms\":43000}"}));
        // Without a target the page's own volume is used instead.
        rig.api().clearRequests();
        const auto pageVolume = startProbe(succeeded(rig.playback->setDeviceVolume(0.2)));
        QVERIFY(Rig::finish(pageVolume));
        QCOMPARE(rig.playerRequests().size(), 0);
        rig.playback->setVolume(0.3);
        // The page fetches its volume by polling, so a new value reaches it without a request to
        // the Web API.
        QCOMPARE(rig.page->pollVolume().volume, 0.3);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc include below is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(SpotifyPlaybackTest)
#include "spotify_playback_test.moc"
