/*
 * Checks how the Player follows and commands playback that runs outside its own engine, in the
 * Spotify web player or on a chosen Connect device. A test sets what the page reports and advances
 * the manual clock, and the Player reads those reports as time passes, then shows a pause, starts
 * the next song or restarts a silent page. The fake records the requests in order, and the tests
 * compare that record as well as the Player's state. The device tests move a song away and back
 * through coroutines and check that a failed move leaves the song as it was.
 */
#include "support/manual_clock.h"
#include "player/player.h"
#include "support/playback/fake_audio_engine.h"
#include "support/playback/fake_song_files.h"
#include "support/playback/fake_spotify_playback.h"
#include "support/records/test_records.h"

#include <QTest>

#include <memory>
#include <optional>

namespace {

// The source decides which way a song plays: "spotify" gets a uri, such as spotify:track:s1 for
// s1, while an "audius" song has none and plays through the audio engine.
Track song(const QString &id, const QString &source = QStringLiteral("spotify"), qint64 seconds = 200)
{
    const bool spotify = source == QLatin1String("spotify");
    return testSong(id, {.artist = QStringLiteral("Artist"), .source = source, .seconds = seconds,
                         .uri = spotify ? QStringLiteral("spotify:track:") + id : QString()});
}

// The id "kitchen" is what the fake records as a target; the name "Kitchen" is read back through
// connectDevice().
const SpotifyDevice Kitchen{QStringLiteral("kitchen"), QStringLiteral("Kitchen"), QStringLiteral("Speaker"), false};

// A Player on a manual clock with a fake engine and fake Spotify playback whose page is ready.
struct Rig {
    // The order of these members matters. The Player is declared last and so destroyed first,
    // while the clock and the fake playback it refers to still exist.
    ManualClock clock;
    FakeSpotifyPlayback spotify;
    // Not owned: the Player owns the engine, so this pointer is valid as long as the Player lives.
    FakeAudioEngine *engine = nullptr;
    std::unique_ptr<Player> player;

    Rig()
    {
        // The plain pointer is taken before the move, which leaves the unique_ptr empty.
        auto fakeEngine = std::make_unique<FakeAudioEngine>(clock);
        engine = fakeEngine.get();
        player = std::make_unique<Player>(clock, std::move(fakeEngine), std::make_unique<FakeSongFiles>(), 0.8, std::nullopt);
        player->attachSpotifyPlayback(&spotify);
        // "page" stands for this computer's web player, and shows up as the play target when no
        // other device is chosen.
        spotify.setDeviceId(QStringLiteral("page"));
    }

    // The index must lie inside the queue, as at() does not allow any other.
    void play(const QList<Track> &queue, int index = 0) { player->play(queue.at(index), queue, index); }

    // The page reports every 250 ms while time passes, as a playing page does.
    void reportFor(qint64 ms, qint64 positionMs, qint64 durationMs, bool paused)
    {
        // A report is set before each tick, so the last one is a tick behind the time passed: 2000
        // ms from position 0 ends with a report of 1750. A time that is not a multiple of TickMs
        // is rounded up to the next tick.
        for (qint64 passed = 0; passed < ms; passed += Player::TickMs) {
            spotify.setReport(positionMs + (paused ? 0 : passed), durationMs, paused, clock.nowMs());
            clock.advance(Player::TickMs);
        }
    }
    QStringList calls() const { return spotify.calls(); }
};

} // namespace

// Each test has its own Rig and starts with empty records. Where a test uses clearCalls(), the
// later comparison covers just what followed it.
class PlayerSpotifyTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aPauseElsewhereShowsAndPlayResumes()
    {
        Rig rig;
        rig.play({song("s1")});
        QCOMPARE(rig.player->state(), PlayState::Playing);
        QCOMPARE(rig.spotify.logLines(), QStringList({"play spotify:track:s1"}));
        rig.reportFor(2000, 0, 200000, false);
        // Eight reports were made, at 0, 250 and so on up to 1750, and the Player shows the last
        // of them.
        QCOMPARE(rig.player->positionMs(), 1750);
        QCOMPARE(rig.player->durationMs(), 200000);
        // Paused on the phone: shown once the song has played more than 4 s since its start.
        rig.reportFor(2750, 2000, 200000, true);
        QCOMPARE(rig.player->state(), PlayState::Playing);
        // The first paused stretch ended 4750 ms after the start, too early to be shown. This one
        // goes on to 5250 ms, and the same report now counts.
        rig.reportFor(500, 2000, 200000, true);
        QCOMPARE(rig.player->state(), PlayState::Paused);
        QCOMPARE(rig.player->positionMs(), 2000);

        rig.player->togglePlay();
        QCOMPARE(rig.player->state(), PlayState::Playing);
        // Play continues the paused song with a resume; a new playUri would load the song again.
        QCOMPARE(rig.calls().last(), QStringLiteral("resume"));
    }

    void playedAgainElsewhereShowsPlaying()
    {
        Rig rig;
        rig.play({song("s1")});
        rig.player->togglePlay();
        QCOMPARE(rig.player->state(), PlayState::Paused);
        // Within 3 s of the app's own toggle nothing follows the page.
        rig.reportFor(2750, 10000, 200000, false);
        QCOMPARE(rig.player->state(), PlayState::Paused);
        // The clock stood 2750 ms after the toggle, still inside the 3 s. This takes it to 3250
        // ms, with the position going on from 10000 + 2750.
        rig.reportFor(500, 12750, 200000, false);
        QCOMPARE(rig.player->state(), PlayState::Playing);
    }

    void aSongThatEndsInTheWebPlayerStartsTheNext()
    {
        Rig rig;
        rig.play({song("s1"), song("s2")});
        // The last report is 194000 + 4750 = 198750, close to the end but still playing, so the
        // song must not change yet.
        rig.reportFor(5000, 194000, 200000, false);
        QCOMPARE(rig.player->currentTrackId(), QStringLiteral("s1"));
        // Paused near the end at 3 s or more is a plain pause, not an end.
        rig.reportFor(500, 199000, 200000, true);
        QCOMPARE(rig.player->currentTrackId(), QStringLiteral("s1"));
        QCOMPARE(rig.player->state(), PlayState::Playing);
        // A finished song shows as a paused page back at position 0 after it was seen near its
        // end. One such report is enough to start s2, from position 0.
        rig.reportFor(250, 0, 200000, true);
        QCOMPARE(rig.player->currentTrackId(), QStringLiteral("s2"));
        QCOMPARE(rig.calls().last(), QStringLiteral("playUri spotify:track:s2 0"));
        QCOMPARE(rig.player->state(), PlayState::Playing);
    }

    // A 200 s song reports its listen at 30 s heard, well before its half at 100 s. The report is
    // not an end, because the song plays on.
    void aSpotifySongReportsItsListen()
    {
        Rig rig;
        QList<qint64> heard;
        QList<bool> ends;
        rig.player->setListenHandler([&](const Track &, qint64 ms, bool end, const QDateTime &) {
            heard << ms;
            ends << end;
        });
        rig.play({song("s1"), song("s2")});
        // The last position here is 28750, still short of 30 s, so nothing may be reported. The
        // next two seconds reach 30750.
        rig.reportFor(29000, 0, 200000, false);
        QCOMPARE(heard, QList<qint64>());
        rig.reportFor(2000, 29000, 200000, false);
        QCOMPARE(heard.size(), 1);
        QVERIFY(heard.first() >= 30000);
        QCOMPARE(ends, QList<bool>({false}));
    }

    // A paused page near the start, after one near the end, looks just like a finished song. The
    // Player's own seek in between makes it a plain pause: s1 stays, and no second playUri is
    // sent.
    void aSeekBackFromTheEndIsNoEnd()
    {
        Rig rig;
        rig.play({song("s1"), song("s2")});
        rig.reportFor(5000, 196000, 200000, false);
        // The one playUri is the start of s1, so playing up to the end has not started s2 by
        // itself.
        QVERIFY(rig.calls().filter(QStringLiteral("playUri")).size() == 1);
        rig.player->seek(1000);
        QCOMPARE(rig.calls().last(), QStringLiteral("seek 1000"));
        rig.reportFor(250, 1000, 200000, true);
        QCOMPARE(rig.player->currentTrackId(), QStringLiteral("s1"));
        QCOMPARE(rig.calls().filter(QStringLiteral("playUri")).size(), 1);
        QCOMPARE(rig.player->state(), PlayState::Paused);
    }

    // Two ways to hang: the page stops reporting, or it goes on reporting while marked stale. Both
    // must lead to one restart, but their silence is counted from different moments.
    void aSilentWebPlayerIsRestartedOnceBeforeItIsAnError_data()
    {
        QTest::addColumn<bool>("stuckLoading");
        QTest::newRow("no reports") << false;
        QTest::newRow("loading for ever") << true;
    }

    // Good reports fill the first 3 s, the last one made at 2750 ms. Then the page hangs, the
    // Player restarts it once and carries on with the same song, and a second hang becomes an
    // error.
    void aSilentWebPlayerIsRestartedOnceBeforeItIsAnError()
    {
        QFETCH(bool, stuckLoading);
        Rig rig;
        rig.play({song("s1")});
        rig.reportFor(3000, 0, 200000, false);
        if (stuckLoading) {
            rig.spotify.setStale(true);
            rig.reportFor(5750, 3000, 200000, false);
        } else {
            rig.clock.advance(6000);
        }
        // Stale reports have run to 8750 ms since the start, which is still 8 whole seconds.
        // Without reports 9000 ms have passed, but the last report is just 6250 ms old. Neither is
        // enough yet.
        QVERIFY(!rig.calls().contains(QStringLiteral("restart")));
        // More than 8 whole seconds since the start (and, without reports, since the last one).
        if (stuckLoading)
            rig.reportFor(500, 9000, 200000, false);
        else
            rig.clock.advance(3000);
        // The clock now stands at 9250 ms for the stale page and at 12000 ms for the silent one,
        // 9250 ms after its last report, so both are past the limit.
        QCOMPARE(rig.calls().count(QStringLiteral("restart")), 1);
        const QString resumed = rig.calls().last();
        QVERIFY2(resumed.startsWith(QStringLiteral("playUri spotify:track:s1 ")), qPrintable(resumed));
        // The third word of the call is the position in ms. It must be near or past the last good
        // report at 2750, since a restart that began at 0 would lose the listener's place.
        QVERIFY(resumed.section(QLatin1Char(' '), 2).toLongLong() > 2500);
        const QString logged = rig.spotify.logLines().last();
        QVERIFY2(logged.startsWith(stuckLoading ? QStringLiteral("stuck loading while playing: restarting and carrying on at ")
                                                : QStringLiteral("silent for 8 s while playing: restarting and carrying on at ")),
                 qPrintable(logged));
        QCOMPARE(rig.player->state(), PlayState::Playing);

        // Silent again before another song started: an error, no second restart.
        rig.spotify.setStale(false);
        // Ten seconds without a new report would be enough for another restart, but s1 has already
        // had its one.
        rig.clock.advance(10000);
        QCOMPARE(rig.calls().count(QStringLiteral("restart")), 1);
        QCOMPARE(rig.player->state(), PlayState::Error);
        QCOMPARE(rig.player->message(), QStringLiteral("The player stopped responding. Try again."));
    }

    // When the restart itself fails, the error is shown after this first silence, with the same
    // message as for a second one.
    void aFailedRestartIsShown()
    {
        Rig rig;
        rig.play({song("s1")});
        rig.spotify.failRequests(QString());
        // No report was ever made, so the silence counts from the start of the song, and 9 s is
        // past the limit of 8.
        rig.clock.advance(9000);
        QCOMPARE(rig.player->state(), PlayState::Error);
        QCOMPARE(rig.player->message(), QStringLiteral("The player stopped responding. Try again."));
    }

    // The engine cannot play on a device, so the song's match takes its place: a1 becomes sp-a1,
    // both as the current song and in the queue. The position and the paused state must survive
    // the move in both directions.
    void aPausedAudiusSongMovesToADeviceAsItsSpotifyVersion()
    {
        Rig rig;
        rig.player->setSpotifyMatch([](Track track) -> QCoro::Task<std::optional<Track>> {
            co_return song(QStringLiteral("sp-") + track.id);
        });
        rig.play({song("a1", "audius"), song("a2", "audius")});
        rig.clock.advance(2000);
        QCOMPARE(rig.player->state(), PlayState::Playing);
        rig.clock.advance(10000);
        rig.player->togglePlay();
        QCOMPARE(rig.player->state(), PlayState::Paused);
        // Read before the move, because the device must start at exactly this position.
        const qint64 position = rig.engine->positionMs();
        QVERIFY(position > 10000);
        rig.spotify.clearCalls();

        // Starts false, so a move that did not finish fails the check below as well. The pointers
        // go in as parameters because those are kept in the coroutine's frame, while captures
        // would die with the temporary lambda.
        bool moved = false;
        [](Player *player, bool *done) -> QCoro::Task<void> {
            *done = co_await player->moveToConnectDevice(Kitchen);
        }(rig.player.get(), &moved);
        QVERIFY(moved);
        // Starting a song on the device makes it play, so a pause follows to keep the player as
        // the user left it.
        QCOMPARE(rig.calls(), QStringList({QStringLiteral("playUri spotify:track:sp-a1 %1").arg(position), "pause"}));
        QCOMPARE(rig.spotify.playTargets(), QStringList({"kitchen"}));
        QCOMPARE(rig.spotify.target(), QStringLiteral("kitchen"));
        QCOMPARE(rig.player->connectDevice()->name, QStringLiteral("Kitchen"));
        QCOMPARE(rig.player->currentTrackId(), QStringLiteral("sp-a1"));
        QCOMPARE(rig.player->queue().at(0).id, QStringLiteral("sp-a1"));
        QCOMPARE(rig.player->state(), PlayState::Paused);
        QCOMPARE(rig.player->deviceMessage(), QString());
        QVERIFY(!rig.engine->isPlaying());

        // Back while paused: the device pauses, nothing starts in the web player.
        [](Player *player) -> QCoro::Task<void> { co_await player->moveBackToThisComputer(); }(rig.player.get());
        // The return call carries the song, "paused" or "play", and the position.
        QVERIFY(rig.calls().last().startsWith(QStringLiteral("returnFromDevice spotify:track:sp-a1 paused ")));
        QCOMPARE(rig.player->connectDevice(), std::nullopt);
        QCOMPARE(rig.spotify.target(), std::nullopt);
        QCOMPARE(rig.player->state(), PlayState::Paused);
    }

    // A refused move must change nothing here: the song stays a1 although a match was found, no
    // device is left chosen, and the engine plays on. The request's own message is shown to the
    // user.
    void aFailedMoveKeepsTheSongPlayingHere()
    {
        Rig rig;
        rig.player->setSpotifyMatch([](Track track) -> QCoro::Task<std::optional<Track>> {
            co_return song(QStringLiteral("sp-") + track.id);
        });
        rig.play({song("a1", "audius")});
        rig.clock.advance(5000);
        rig.spotify.failRequests(QStringLiteral("Playing this song needs Spotify Premium."));
        // Starts true, so the check proves that the move really came back with false.
        bool moved = true;
        [](Player *player, bool *done) -> QCoro::Task<void> {
            *done = co_await player->moveToConnectDevice(Kitchen);
        }(rig.player.get(), &moved);
        QVERIFY(!moved);
        QCOMPARE(rig.player->deviceMessage(), QStringLiteral("Playing this song needs Spotify Premium."));
        QCOMPARE(rig.spotify.target(), std::nullopt);
        QCOMPARE(rig.player->connectDevice(), std::nullopt);
        QCOMPARE(rig.player->currentTrackId(), QStringLiteral("a1"));
        QCOMPARE(rig.player->state(), PlayState::Playing);
        QVERIFY(rig.engine->isPlaying());
        // The state alone could say Playing while nothing moves, so the position has to grow as
        // well.
        const qint64 before = rig.player->positionMs();
        rig.clock.advance(1000);
        QVERIFY(rig.player->positionMs() > before);
    }

    // Each row breaks one condition and keeps the other, so the message shows which of them
    // stopped the move.
    void deviceMovesThatCannotHappen_data()
    {
        QTest::addColumn<bool>("linked");
        QTest::addColumn<bool>("hasMatch");
        QTest::addColumn<QString>("message");
        QTest::newRow("not linked") << false << true << QStringLiteral("Connect your account in Settings first.");
        QTest::newRow("no Spotify version") << true << false << QStringLiteral("This song isn’t on Spotify, so it can’t play there.");
    }

    void deviceMovesThatCannotHappen()
    {
        QFETCH(bool, linked);
        QFETCH(bool, hasMatch);
        QFETCH(QString, message);
        Rig rig;
        rig.player->setSpotifyMatch([hasMatch](Track track) -> QCoro::Task<std::optional<Track>> {
            if (!hasMatch)
                co_return std::nullopt;
            co_return song(QStringLiteral("sp-") + track.id);
        });
        rig.play({song("a1", "audius")});
        rig.clock.advance(2000);
        rig.spotify.setLinked(linked);
        rig.spotify.clearCalls();
        bool moved = true;
        [](Player *player, bool *done) -> QCoro::Task<void> {
            *done = co_await player->moveToConnectDevice(Kitchen);
        }(rig.player.get(), &moved);
        QVERIFY(!moved);
        QCOMPARE(rig.player->deviceMessage(), message);
        // The move is refused before any request goes out, so the device and the web player are
        // left alone.
        QCOMPARE(rig.calls(), QStringList());
        QCOMPARE(rig.player->state(), PlayState::Playing);
        QVERIFY(rig.engine->isPlaying());
    }

    // A song already playing on Spotify is handed over with a transfer, not started anew as a
    // matched song is. Coming back, it goes on playing.
    void aPlayingSpotifySongMovesAndComesBack()
    {
        Rig rig;
        rig.play({song("s1")});
        rig.reportFor(3000, 0, 200000, false);
        rig.spotify.clearCalls();
        bool moved = false;
        [](Player *player, bool *done) -> QCoro::Task<void> {
            *done = co_await player->moveToConnectDevice(Kitchen);
        }(rig.player.get(), &moved);
        QVERIFY(moved);
        QCOMPARE(rig.calls(), QStringList({"transferTo kitchen play"}));

        // Polled at most once a second while playing there.
        rig.clock.advance(3000);
        const int polls = int(rig.calls().count(QStringLiteral("pollRemoteState")));
        QVERIFY2(polls >= 2 && polls <= 3, qPrintable(QString::number(polls)));

        // The new position needs one tick to pass before the song is brought back.
        rig.spotify.setPosition(20000);
        rig.clock.advance(Player::TickMs);
        [](Player *player) -> QCoro::Task<void> { co_await player->moveBackToThisComputer(); }(rig.player.get());
        QVERIFY(rig.calls().last().startsWith(QStringLiteral("returnFromDevice spotify:track:s1 play ")));
        QCOMPARE(rig.player->connectDevice(), std::nullopt);
    }

    // The volume is sent to a chosen device alone, and once the slider has rested for 350 ms. Each
    // change starts the wait again, so a drag does not send a request for every step.
    void aChosenDeviceTakesTheVolumeOnceTheSliderRests()
    {
        Rig rig;
        rig.play({song("s1")});
        rig.player->setVolume(0.7);
        rig.clock.advance(1000);
        QCOMPARE(rig.calls().filter(QStringLiteral("setDeviceVolume")), QStringList());
        [](Player *player) -> QCoro::Task<void> { co_await player->moveToConnectDevice(Kitchen); }(rig.player.get());
        rig.player->setVolume(0.5);
        rig.clock.advance(200);
        rig.player->setVolume(0.6);
        // 0.5 was replaced after 200 ms and is never sent. At 349 ms after 0.6 nothing has gone
        // out; one more millisecond sends 0.6.
        rig.clock.advance(349);
        QCOMPARE(rig.calls().filter(QStringLiteral("setDeviceVolume")), QStringList());
        rig.clock.advance(1);
        QCOMPARE(rig.calls().filter(QStringLiteral("setDeviceVolume")), QStringList({"setDeviceVolume 0.6"}));
        QCOMPARE(rig.spotify.volume(), 0.6);
    }

    // When the chosen device is gone, the same song is tried again on this computer's page. The
    // user hears s2 from the start, the device is no longer chosen, and a message says why.
    void aChosenDeviceThatIsGoneFallsBackToThisComputer()
    {
        Rig rig;
        rig.play({song("s1")});
        [](Player *player) -> QCoro::Task<void> { co_await player->moveToConnectDevice(Kitchen); }(rig.player.get());
        QCOMPARE(rig.spotify.target(), QStringLiteral("kitchen"));
        rig.spotify.clearCalls();
        rig.spotify.loseDeviceOnNextPlay();
        rig.play({song("s2")});
        QCOMPARE(rig.calls(), QStringList({"playUri spotify:track:s2 0", "playUri spotify:track:s2 0"}));
        // The list of targets can also hold earlier plays, so just the last two are compared:
        // first the lost device, then the page.
        QCOMPARE(rig.spotify.playTargets().mid(rig.spotify.playTargets().size() - 2), QStringList({"kitchen", "page"}));
        QCOMPARE(rig.player->state(), PlayState::Playing);
        QCOMPARE(rig.player->connectDevice(), std::nullopt);
        QCOMPARE(rig.player->deviceMessage(), QStringLiteral("Couldn’t reach that device. Try again."));
    }
};

// No display is needed, as this starts a QCoreApplication. The moc include has to follow the
// class, whose Q_OBJECT code it defines.
QTEST_GUILESS_MAIN(PlayerSpotifyTest)
#include "player_spotify_test.moc"
