// A Spotify song played on a Spotify Connect device, through the whole app on the fake Web API:
// the device is listed, chosen, plays a song found by a search, and the Player (what the player
// bar shows) follows what the device reports, its pauses and the end of the song included.

#include "app/startup/app_composition.h"
#include "app/store/app_store.h"
#include "player/player.h"
#include "spotify/library/spotify_client.h"
#include "spotify/playback/spotify_playback.h"
#include "spotify/webplayer/player_page_server.h"
#include "support/fakes/spotify/playback_store_rig.h"
#include "support/fakes/spotify/scripted_player_page.h"
#include "support/task_probe.h"

#include <QTest>

#include <functional>

#include <QCoroTask>

#include <memory>

namespace {

const QString SpeakerId = QStringLiteral("5c1f0e2ab7d94c6e8a3b");

boost::json::object withoutAutoplay()
{
    boost::json::object settings;
    settings["autoplay"] = false;
    return settings;
}

struct Rig {
    ScriptedPlayerPage *page = nullptr;
    PlaybackStoreRig rig{[this](PlayerLog &) {
                             auto scripted = std::make_unique<ScriptedPlayerPage>();
                             page = scripted.get();
                             return scripted;
                         },
                         WebPlayerSettings(), withoutAutoplay()};

    Rig()
    {
        FakeSpotifyWebApi &api = rig.spotify.api;
        api.setPlayerClock(&clock());
        api.addDevice({SpeakerId, QStringLiteral("Kitchen Speaker"), QStringLiteral("Speaker"), false, 60});
        api.addDevice({QStringLiteral("web-player-of-another-copy"), QStringLiteral("Tallowen Player")});
        api.setAnySearchResults(QStringLiteral("track"),
                                {FakeSpotifyWebApi::catalogueTrack(QStringLiteral("4uLU6hMCjMI75M1A2tKUQC"), QStringLiteral("Harbour Lights"),
                                                                   {QStringLiteral("Mira Sol")})});
        QVERIFY(rig.link());
        page->readyOnLaunch({QStringLiteral("page-device")}, &api);
    }

    ManualClock &clock() { return rig.spotify.clock; }
    Player &player() { return *rig.player; }
    FakeSpotifyWebApi &api() { return rig.spotify.api; }

    // Time passes for the Player (its ticks, each device poll with it) and for the device alike,
    // in ticks, until `done` holds or `limitMs` have passed. Each tick leaves the poll it sent a
    // moment to be answered; what is checked is what holds once the answers are in.
    bool passUntil(const std::function<bool()> &done, qint64 limitMs)
    {
        for (qint64 passed = 0; passed <= limitMs; passed += Player::TickMs) {
            if (done())
                return true;
            clock().advance(Player::TickMs);
            QTest::qWait(10);
        }
        return done();
    }
    void pass(qint64 ms) { passUntil([] { return false; }, ms); }
    // The Player shows the device's position, a poll's lag at most.
    bool showsDevicePosition()
    {
        const std::optional<FakeSpotifyWebApi::PlayerState> device = api().playerState();
        return device && qAbs(player().positionMs() - device->progressMs) <= 1500;
    }

    template<typename T>
    static bool finish(const std::shared_ptr<TaskProbe<T>> &probe)
    {
        return LinkedSpotifyRig::waitUntil([&] { return probe->done; }) && !probe->error;
    }
};

QCoro::Task<bool> moved(Player *player, SpotifyDevice device)
{
    co_return co_await player->moveToConnectDevice(std::move(device));
}

QCoro::Task<bool> played(Player *player, Track track)
{
    // Built outside the await: g++ 12 mishandles braced lists inside co_await.
    QList<Track> queue;
    queue.append(track);
    co_await player->play(track, queue, 0);
    co_return true;
}

} // namespace

class ConnectDevicePlaybackTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aSongFromSearchPlaysOnTheChosenDevice()
    {
        Rig rig;
        // The output picker's list: the account's devices without any web player of the app.
        const auto listed = startProbe(rig.rig.playback->listDevices());
        QVERIFY(Rig::finish(listed));
        QCOMPARE(listed->value->size(), 1);
        const SpotifyDevice speaker = listed->value->front();
        QCOMPARE(speaker.id, SpeakerId);
        QCOMPARE(speaker.name, QStringLiteral("Kitchen Speaker"));
        QCOMPARE(speaker.type, QStringLiteral("Speaker"));

        const auto choose = startProbe(moved(&rig.player(), speaker));
        QVERIFY(Rig::finish(choose));
        QVERIFY(*choose->value);
        QCOMPARE(rig.player().connectDevice()->id, SpeakerId);

        // The search's own client on the linked account (the rig's store holds a fake library).
        SpotifyClient catalogue(*rig.rig.account, rig.clock());
        const auto found = startProbe(catalogue.searchTracks(QStringLiteral("harbour lights")));
        QVERIFY(Rig::finish(found));
        QCOMPARE(found->value->size(), 1);
        const Track song = found->value->front();
        const auto play = startProbe(played(&rig.player(), song));
        QVERIFY(Rig::finish(play));
        QCOMPARE(rig.api().playerState()->deviceId, SpeakerId);
        QCOMPARE(rig.api().playerState()->uri, song.uri);
        QCOMPARE(rig.api().playerState()->playing, true);
        QCOMPARE(rig.page->launches(), 0); // the web player stays out of it

        // The device plays on; the Player shows its position.
        rig.pass(20000);
        QCOMPARE(rig.player().state(), PlayState::Playing);
        QCOMPARE(rig.player().currentTrackId(), song.id);
        QVERIFY(rig.passUntil([&] { return rig.showsDevicePosition(); }, 5000));
        QVERIFY(rig.player().positionMs() >= 18000);

        // A pause from the player bar pauses the device, and the position stands.
        rig.player().pause();
        QVERIFY(LinkedSpotifyRig::waitUntil([&] { return !rig.api().playerState()->playing; }));
        QCOMPARE(rig.player().state(), PlayState::Paused);
        const qint64 pausedAt = rig.player().positionMs();
        rig.pass(6000);
        QCOMPARE(rig.player().state(), PlayState::Paused);
        QVERIFY(qAbs(rig.player().positionMs() - pausedAt) <= 500);

        // Paused and played again on the device itself (its own buttons): the Player follows.
        rig.player().resume();
        QVERIFY(LinkedSpotifyRig::waitUntil([&] { return rig.api().playerState()->playing; }));
        rig.pass(5000);
        FakeSpotifyWebApi::PlayerState onDevice = *rig.api().playerState();
        onDevice.playing = false;
        rig.api().setPlayerState(onDevice);
        QVERIFY(rig.passUntil([&] { return rig.player().state() == PlayState::Paused; }, 15000));
        onDevice = *rig.api().playerState();
        onDevice.playing = true;
        rig.api().setPlayerState(onDevice);
        QVERIFY(rig.passUntil([&] { return rig.player().state() == PlayState::Playing; }, 15000));

        // Left to the end there: the song is over in the app as well.
        const qint64 left = onDevice.durationMs - onDevice.progressMs;
        QVERIFY(rig.passUntil([&] { return rig.player().state() != PlayState::Playing; }, left + 15000));
        QVERIFY(!rig.api().playerState()->playing);
    }
};

QTEST_MAIN(ConnectDevicePlaybackTest)
#include "connect_device_playback_test.moc"
