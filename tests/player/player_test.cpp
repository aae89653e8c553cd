/*
 * Drives a Player through starts, pauses, skips, failures and overtaken requests, and checks the
 * state, message, queue place and signals it shows. Rig joins the Player to a fake audio engine,
 * fake song files and a fake Spotify playback, which record their calls and can be told to hold or
 * fail. A test sets up such a fault, calls play, advances the manual clock, then compares the
 * recorded notes and calls with the expected ones. Since nothing runs on real time, a step such as
 * "350 ms into the start checks" can be repeated exactly.
 */
#include "support/manual_clock.h"
#include "player/fade/volume_fader.h"
#include "player/player.h"
#include "support/playback/fake_audio_engine.h"
#include "support/playback/fake_song_files.h"
#include "support/playback/fake_spotify_playback.h"
#include "support/records/test_records.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <optional>

// Links the static QML module into the test program. Without it the "import Tallowen.Core" in the
// screen test below would not resolve.
Q_IMPORT_QML_PLUGIN(Tallowen_CorePlugin)

namespace {

// Builds a track whose texts follow from its id, so tests can spell out the expected messages. The
// uri is filled for Spotify songs alone: "s1" gives "spotify:track:s1", while other sources get an
// empty one.
Track song(const QString &id, const QString &source = QStringLiteral("audius"), qint64 seconds = 180)
{
    const bool spotify = source == QLatin1String("spotify");
    return testSong(id, {.artist = QStringLiteral("Artist ") + id, .source = source, .seconds = seconds,
                         .uri = spotify ? QStringLiteral("spotify:track:") + id : QString()});
}

Track chartSong(const QString &id)
{
    return song(id, QStringLiteral("chart"));
}

QList<Track> songs(const QStringList &ids)
{
    QList<Track> list;
    // The first letter picks the source: "c1" becomes a chart song, which has to be looked up
    // before it can play, and "a1" an Audius song that plays from a file.
    for (const QString &id : ids)
        list.append(id.startsWith(QLatin1String("c")) ? chartSong(id) : song(id));
    return list;
}

// A Player with a fake engine, fake song files and fake Spotify playback on a manual clock. Every
// change notification is recorded as "state|message".
struct Rig {
    // The clock and the Spotify fake stand above the player because it uses both by reference or
    // pointer. Being declared first, they are destroyed after it.
    ManualClock clock;
    FakeSpotifyPlayback spotify;
    FakeAudioEngine *engine = nullptr;
    std::shared_ptr<FakeSongFiles::State> files;
    std::unique_ptr<Player> player;
    QStringList notes;

    explicit Rig(bool attachSpotify = true)
    {
        auto fakeEngine = std::make_unique<FakeAudioEngine>(clock);
        engine = fakeEngine.get();
        auto fakeFiles = std::make_unique<FakeSongFiles>();
        // The state is shared with the fake, so a test can still hold, release or fail downloads
        // once the Player owns the files object.
        files = fakeFiles->state();
        player = std::make_unique<Player>(clock, std::move(fakeEngine), std::move(fakeFiles), 0.8, std::nullopt);
        if (attachSpotify)
            player->attachSpotifyPlayback(&spotify);
        // mid(10) cuts the ten characters of "PlayState.", so a start is noted as "loading|Loading
        // “Song a1”…" and then "playing|". The connection is made after the setup, so the notes
        // begin with what the test itself does.
        QObject::connect(player.get(), &Player::changed, player.get(), [this] {
            notes << playStateText(player->state()).mid(10) + QLatin1Char('|') + player->message();
        });
    }

    // Leaving out the queue keeps the one the player already has. Tests use this with an index to
    // move to another song of the same queue.
    void play(const Track &track, std::optional<QList<Track>> queue = std::nullopt, std::optional<int> index = std::nullopt)
    {
        player->play(track, std::move(queue), index);
    }

    // Long enough for any start check to settle.
    void settle() { clock.advance(2000); }

    QString current() const { return player->currentTrackId(); }
};

// Finds songs after a delay on the clock; "r-" + the id for the ids it knows, nothing for others.
Player::TrackLookup delayedResolver(Clock &clock, qint64 delayMs, QStringList known, int *calls)
{
    // A coroutine lambda keeps its captures in the closure, not in the coroutine frame, so the
    // stored function has to outlive a lookup that is still asleep. The track is taken by value
    // and lives in the frame. The clock and the counter belong to the test and must outlast the
    // lookup too.
    return [&clock, delayMs, known, calls](Track track) -> QCoro::Task<std::optional<Track>> {
        // Counted before the wait, so a lookup that is overtaken or finds nothing is counted as
        // well.
        ++*calls;
        if (delayMs > 0)
            co_await clock.sleep(delayMs);
        if (!known.contains(track.id))
            co_return std::nullopt;
        // The answer has the default Audius source, so the player can go on to fetch a file for it
        // without another lookup.
        co_return song(QStringLiteral("r-") + track.id);
    };
}

// Lets a test pick a Connect device, which only the device moves do in the app.
class DevicePlayer : public Player
{
public:
    using Player::Player;
    void useDevice(const QString &name) { chooseConnectDevice(SpotifyDevice{QStringLiteral("dev1"), name, QStringLiteral("Speaker"), false}); }
};

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in "_data" supplies the rows for the
// one it is named after. Each test or row builds its own players, so no queue, cached lookup or
// fault carries over.
class PlayerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsIdleWithTheVolumeOnTheEngine()
    {
        Rig rig;
        QCOMPARE(rig.player->state(), PlayState::Idle);
        QCOMPARE(rig.player->stateText(), QStringLiteral("PlayState.idle"));
        QCOMPARE(rig.player->currentIndex(), -1);
        QCOMPARE(rig.engine->level(), 0.8);
        QCOMPARE(rig.spotify.volume(), 0.8);
        QCOMPARE(*rig.player->unmutedVolume(), 0.8);
        // A player that starts silent still needs a level to return to on unmute. With nothing
        // stored it takes 0.5, and a stored 0.3 wins over that default.
        Player quiet(rig.clock, std::make_unique<FakeAudioEngine>(rig.clock), nullptr, 0.0, std::nullopt);
        QCOMPARE(*quiet.unmutedVolume(), 0.5);
        Player stored(rig.clock, std::make_unique<FakeAudioEngine>(rig.clock), nullptr, 0.0, 0.3);
        QCOMPARE(*stored.unmutedVolume(), 0.3);
    }

    // The index is a hint and the id decides. For "a3" with index 0, the queue holds "a1" there,
    // so the song is found by id at 2. A song that isn't in the queue still plays, with -1 as its
    // place.
    void playFromAnIndex_data()
    {
        QTest::addColumn<QString>("trackId");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("expected");
        QTest::newRow("index holds the song") << "a2" << 1 << 1;
        QTest::newRow("song stands elsewhere: looked up by id") << "a3" << 0 << 2;
        QTest::newRow("index outside the queue") << "a2" << 7 << 1;
        QTest::newRow("song missing from the queue") << "zz" << 0 << -1;
    }

    void playFromAnIndex()
    {
        QFETCH(QString, trackId);
        QFETCH(int, index);
        QFETCH(int, expected);
        Rig rig;
        // Half a second longer than the catalogue's 180 seconds, so the checks can tell which of
        // the two lengths is shown before and after the file opens.
        rig.engine->setDefaultDuration(181500);
        rig.play(song(trackId), songs({"a1", "a2", "a3"}), index);

        QCOMPARE(rig.player->state(), PlayState::Loading);
        QCOMPARE(rig.player->message(), QStringLiteral("Loading “Song %1”…").arg(trackId));
        QCOMPARE(rig.player->durationMs(), 180000);
        rig.settle();

        QCOMPARE(rig.player->state(), PlayState::Playing);
        QCOMPARE(rig.player->message(), QString());
        QCOMPARE(rig.player->currentIndex(), expected);
        QCOMPARE(rig.player->queueLength(), 3);
        QCOMPARE(rig.current(), trackId);
        QCOMPARE(rig.engine->openFile(), FakeSongFiles::pathFor(trackId));
        QVERIFY(rig.engine->isPlaying());
        // The file's own length wins over the catalogue's whole seconds.
        QCOMPARE(rig.player->durationMs(), 181500);
        QCOMPARE(rig.notes, QStringList({QStringLiteral("loading|Loading “Song %1”…").arg(trackId), "playing|"}));
    }

    void playWithoutAQueueKeepsTheCurrentPlace()
    {
        Rig rig;
        // The same id stands at 0 and at 2, so a lookup by id alone would land on the wrong copy.
        const QList<Track> queue = songs({"a1", "a2", "a1"});
        rig.play(queue.at(2), queue, 2);
        rig.settle();
        QCOMPARE(rig.player->currentIndex(), 2);
        // The same song again without a queue stays at its place, not at the first copy.
        rig.play(queue.at(2));
        rig.settle();
        QCOMPARE(rig.player->currentIndex(), 2);
        // Place 2 is the end of this queue, so next has nowhere to go and must leave the index
        // alone.
        rig.player->next();
        QCOMPARE(rig.player->currentIndex(), 2);
        rig.player->previous();
        rig.settle();
        QCOMPARE(rig.current(), QStringLiteral("a2"));
        QCOMPARE(rig.player->currentIndex(), 1);
    }

    // Each value the screens show has its own signal: a binding on the play state is not run
    // again by a queue edit, a binding on the queue not by a pause.
    void eachValueAnnouncesItsOwnChange()
    {
        Rig rig;
        PlayerInterface *player = rig.player.get();
        QSignalSpy state(player, &PlayerInterface::stateChanged);
        QSignalSpy current(player, &PlayerInterface::currentTrackChanged);
        QSignalSpy queue(player, &PlayerInterface::queueChanged);
        QSignalSpy autoplay(player, &PlayerInterface::autoplayChanged);
        QSignalSpy duration(player, &PlayerInterface::durationChanged);
        // The order matters below: before[0] is the play state, before[2] the queue and before[3]
        // autoplay. Each step raises just the entry it expects to change and compares the whole
        // list, so a stray signal from another value shows up as well.
        const auto counts = [&] {
            return QList<qsizetype>{state.count(), current.count(), queue.count(), autoplay.count(), duration.count()};
        };

        rig.play(song("a1"), songs({"a1", "a2"}), 0);
        rig.clock.advance(Player::StartCheckMs);
        QCOMPARE(player->state(), PlayState::Playing);
        QCOMPARE(state.count(), 2); // loading, then playing
        QCOMPARE(current.count(), 1);
        QCOMPARE(queue.count(), 1);
        QVERIFY(duration.count() >= 1);
        QCOMPARE(autoplay.count(), 0);

        QList<qsizetype> before = counts();
        // Four ticks move the position while the song plays. None of these five signals may fire
        // for that, or the bindings on them would run again with every tick.
        rig.clock.advance(4 * Player::TickMs);
        QCOMPARE(counts(), before);

        rig.player->addToQueue(song("x"));
        QCOMPARE(queue.count(), before[2] + 1);
        before[2] += 1;
        QCOMPARE(counts(), before);

        rig.player->setAutoplay(false);
        QCOMPARE(autoplay.count(), 1);
        before[3] += 1;
        QCOMPARE(counts(), before);

        rig.player->togglePlay();
        // Waiting out the fade makes sure the engine's late pause at its end doesn't announce the
        // state a second time.
        rig.clock.advance(VolumeFader::PauseFadeMs);
        QCOMPARE(player->state(), PlayState::Paused);
        QCOMPARE(state.count(), before[0] + 1);
        before[0] += 1;
        QCOMPARE(counts(), before);
    }

    void notificationsFireOncePerChange()
    {
        Rig rig;
        QSignalSpy changed(rig.player.get(), &Player::changed);
        QSignalSpy position(rig.player.get(), &Player::positionChanged);
        QSignalSpy volume(rig.player.get(), &Player::volumeChanged);

        rig.play(song("a1"), songs({"a1"}), 0);
        QCOMPARE(changed.count(), 1);
        // The loading notice came straight from play. These 100 ms let the start check pass, which
        // adds the notice for playing.
        rig.clock.advance(100);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(position.count(), 0);

        // The tick moves the position on its own signal only.
        rig.clock.advance(Player::TickMs);
        QCOMPARE(position.count(), 1);
        QCOMPARE(changed.count(), 2);
        // The 100 ms from the start check and one tick add up to 350, so the position counts from
        // when the file began to sound, not from when the state became playing.
        QCOMPARE(rig.player->positionMs(), 350);

        // Three calls give two signals: 0.8 to 0.4 is a change, the repeated 0.4 is not, and 3.0
        // is cut to the upper limit of 1.0. The engine gets the level after a short delay, hence
        // the clock step before its check.
        rig.player->setVolume(0.4);
        rig.player->setVolume(0.4);
        rig.player->setVolume(3.0);
        QCOMPARE(volume.count(), 2);
        QCOMPARE(rig.player->volume(), 1.0);
        rig.clock.advance(Player::VolumeApplyDelayMs);
        QCOMPARE(rig.engine->level(), 1.0);
        QCOMPARE(changed.count(), 2);

        rig.player->togglePlay();
        QCOMPARE(changed.count(), 3);
        // Nothing moves while paused.
        rig.clock.advance(5 * Player::TickMs);
        QCOMPARE(position.count(), 1);
        QCOMPARE(changed.count(), 3);
    }

    void togglePlayOnTheCurrentSong()
    {
        Rig rig;
        rig.play(song("a1"), songs({"a1", "a2"}), 0);
        rig.settle();
        QCOMPARE(rig.player->state(), PlayState::Playing);

        rig.player->togglePlay();
        QCOMPARE(rig.player->state(), PlayState::Paused);
        // The engine pauses once its fade-out is over.
        rig.clock.advance(320);
        QVERIFY(!rig.engine->isPlaying());
        const qint64 pausedAt = rig.engine->positionMs();
        rig.clock.advance(3000);

        // A volume change while paused waits for the resume, which fades up to it.
        rig.player->setVolume(0.3);
        rig.clock.advance(Player::VolumeApplyDelayMs);
        // Neither the silence of the fade-out nor the new 0.3 is left on the engine while it is
        // paused.
        QCOMPARE(rig.engine->level(), 0.8);
        rig.player->togglePlay();
        QCOMPARE(rig.player->state(), PlayState::Playing);
        // The level has to be zero before the engine resumes. The other way round, a moment of
        // full volume would be heard before the fade-in.
        QCOMPARE(rig.engine->calls().last(2), QStringList({"setVolume 0", "resume"}));
        QCOMPARE(rig.engine->positionMs(), pausedAt);
        rig.clock.advance(260);
        QCOMPARE(rig.engine->level(), 0.3);
        // Resuming goes on with the file that is already open. A second open would lose the
        // position.
        QCOMPARE(rig.engine->openCount(), 1);

        // While loading a toggle does nothing at all.
        rig.files->hold("a2");
        rig.play(song("a2"), std::nullopt, 1);
        QCOMPARE(rig.player->state(), PlayState::Loading);
        const int notes = rig.notes.size();
        rig.player->togglePlay();
        QCOMPARE(rig.player->state(), PlayState::Loading);
        QCOMPARE(rig.notes.size(), notes);

        // After an error the toggle plays the song again.
        rig.engine->failOpen(FakeSongFiles::pathFor("a2"), 2);
        rig.files->release("a2");
        QCOMPARE(rig.player->state(), PlayState::Error);
        rig.player->togglePlay();
        QCOMPARE(rig.player->state(), PlayState::Loading);
        rig.settle();
        QCOMPARE(rig.player->state(), PlayState::Playing);
        QCOMPARE(rig.current(), QStringLiteral("a2"));
    }

    // Each button is pressed in a state where it has nothing to do as well as in one where it
    // acts. Resume does nothing when idle or already playing, and pause does nothing while loading
    // or paused. Stop behaves like pause: the song stays current and can be resumed.
    void mediaButtonsActOnlyFromTheirState()
    {
        Rig rig;
        rig.player->resume();
        QCOMPARE(rig.player->state(), PlayState::Idle);
        rig.play(song("a1"), songs({"a1"}), 0);
        rig.player->pause();
        QCOMPARE(rig.player->state(), PlayState::Loading);
        rig.settle();
        rig.player->resume();
        QCOMPARE(rig.player->state(), PlayState::Playing);
        rig.player->stop();
        QCOMPARE(rig.player->state(), PlayState::Paused);
        QCOMPARE(rig.current(), QStringLiteral("a1"));
        rig.player->pause();
        QCOMPARE(rig.player->state(), PlayState::Paused);
        rig.player->resume();
        QCOMPARE(rig.player->state(), PlayState::Playing);
    }

    void resolverFindsAPlayableSong()
    {
        Rig rig;
        int calls = 0;
        rig.player->setResolver(delayedResolver(rig.clock, 300, {"c1"}, &calls));
        const QList<Track> queue = songs({"c1", "a2"});
        rig.play(queue.at(0), queue, 0);

        QCOMPARE(rig.player->state(), PlayState::Loading);
        QCOMPARE(rig.player->message(), QStringLiteral("Finding “Song c1”…"));
        rig.settle();

        QCOMPARE(rig.player->state(), PlayState::Playing);
        QCOMPARE(rig.current(), QStringLiteral("r-c1"));
        QCOMPARE(rig.player->queue().at(0).id, QStringLiteral("r-c1"));
        QCOMPARE(rig.player->currentIndex(), 0);
        // The queue now holds "r-c1", yet the chart song that was asked for still counts as the
        // current one. A chart tile can therefore show itself as playing after the swap.
        QVERIFY(rig.player->isCurrentTrack(queue.at(0)));
        QVERIFY(!rig.player->isCurrentTrack(queue.at(1)));
        QCOMPARE(rig.notes, QStringList({"loading|Finding “Song c1”…", "loading|Loading “Song r-c1”…", "playing|"}));

        // The chart tile again, in a fresh queue: the cached answer, no second lookup.
        rig.play(queue.at(0), queue, 0);
        QCOMPARE(rig.player->message(), QStringLiteral("Loading “Song r-c1”…"));
        rig.settle();
        QCOMPARE(calls, 1);
        QCOMPARE(rig.current(), QStringLiteral("r-c1"));
        QCOMPARE(rig.player->queue().at(0).id, QStringLiteral("r-c1"));
    }

    // A lookup that throws must end like one that finds nothing, with the same text and no
    // exception leaving the player.
    void resolverFailureEndsInTheUnavailableText_data()
    {
        QTest::addColumn<bool>("throws");
        QTest::newRow("nothing found") << false;
        QTest::newRow("resolver fails") << true;
    }

    void resolverFailureEndsInTheUnavailableText()
    {
        QFETCH(bool, throws);
        Rig rig;
        // With a device and its pause flag off, the web player counts as sounding, so the failure
        // has something to silence.
        rig.spotify.setDeviceId("page");
        rig.spotify.setPaused(false);
        rig.player->setResolver([throws](Track) -> QCoro::Task<std::optional<Track>> {
            if (throws)
                throw std::runtime_error("search failed");
            co_return std::nullopt;
        });
        // "c1" is the last song of the queue, so there is no next one to skip to and the error
        // comes at once, with the skip count still at 0.
        rig.play(chartSong("c1"), songs({"a0", "c1"}), 1);
        rig.settle();

        QCOMPARE(rig.player->state(), PlayState::Error);
        QCOMPARE(rig.player->message(), QStringLiteral("This song isn’t available right now."));
        QCOMPARE(rig.player->skipCount(), 0);
        QVERIFY(!rig.player->resolvedTrack("c1"));
        // Nothing keeps sounding: the web player is paused too.
        QCOMPARE(rig.spotify.calls(), QStringList({"pause"}));
        QVERIFY(!rig.notes.join(',').contains("playing|"));
    }

    void slowResolverOvertakenByANewerPlay()
    {
        Rig rig;
        int calls = 0;
        // The lookup takes five seconds and the newer play comes after one, so the answer arrives
        // while "a2" is already playing.
        rig.player->setResolver(delayedResolver(rig.clock, 5000, {"c1"}, &calls));
        rig.play(chartSong("c1"), songs({"c1", "a2"}), 0);
        rig.clock.advance(1000);
        rig.play(song("a2"), std::nullopt, 1);
        rig.clock.advance(1000);
        QCOMPARE(rig.player->state(), PlayState::Playing);
        QCOMPARE(rig.current(), QStringLiteral("a2"));
        const QStringList notes = rig.notes;
        const QStringList engineCalls = rig.engine->calls();

        // The old answer arrives: it is kept for later but changes nothing now.
        rig.clock.advance(5000);
        QCOMPARE(rig.notes, notes);
        QCOMPARE(rig.engine->calls(), engineCalls);
        QCOMPARE(rig.current(), QStringLiteral("a2"));
        // The late answer goes into the cache but not into the queue: place 0 keeps "c1" until
        // that song is played again.
        QCOMPARE(rig.player->queue().at(0).id, QStringLiteral("c1"));
        QCOMPARE(rig.player->resolvedTrack("c1")->id, QStringLiteral("r-c1"));
    }

    void unplayableSongsAreSkipped_data()
    {
        QTest::addColumn<bool>("linked");
        QTest::addColumn<QStringList>("queue");
        QTest::addColumn<int>("skips");
        QTest::addColumn<QString>("finalNote");
        // Eight songs that can't be found, then one that could play. The run gives up on the
        // seventh failure, after six skips, so it stops at "c7" on index 6 and "a9" is not
        // reached.
        const QStringList sevenAndMore = {"c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8", "a9"};
        QTest::newRow("seven in a row, linked") << true << sevenAndMore << 6 << "error|These songs aren’t available right now.";
        QTest::newRow("seven in a row, not linked") << false << sevenAndMore << 6
                                                    << "error|These songs need Spotify. Connect it in Settings to play them.";
        QTest::newRow("two, then the queue ends") << true << QStringList({"c1", "c2"}) << 1
                                                 << "error|These songs aren’t available right now.";
        QTest::newRow("two, then a free song") << true << QStringList({"c1", "c2", "a3"}) << 2 << "playing|";
    }

    void unplayableSongsAreSkipped()
    {
        QFETCH(bool, linked);
        QFETCH(QStringList, queue);
        QFETCH(int, skips);
        QFETCH(QString, finalNote);
        Rig rig;
        rig.spotify.setLinked(linked);
        int calls = 0;
        // An empty list of known ids makes each lookup fail after 50 ms. Seven in a row take 350
        // ms, well within the settle time.
        rig.player->setResolver(delayedResolver(rig.clock, 50, {}, &calls));
        const QList<Track> tracks = songs(queue);
        rig.play(tracks.at(0), tracks, 0);
        rig.settle();

        const QStringList skipped = rig.notes.filter("isn’t available. Playing the next song…");
        QCOMPARE(skipped.size(), skips);
        QCOMPARE(skipped.first(), QStringLiteral("loading|“Song c1” isn’t available. Playing the next song…"));
        QCOMPARE(rig.notes.last(), finalNote);
        // When the run ends in an error, the last song was looked up too but not skipped: "c1",
        // "c2" gives one skip and two lookups. When "a3" ends the run it needs no lookup, so both
        // numbers are 2.
        QCOMPARE(calls, finalNote.startsWith("error") ? skips + 1 : skips);
        // The count belongs to one run of failures. It is back at 0 after an error as well as
        // after a song that plays, so the next run starts with its full allowance.
        QCOMPARE(rig.player->skipCount(), 0);
        QCOMPARE(rig.player->currentIndex(), skips);
    }

    void secondPlayDuringLoadingWins()
    {
        Rig rig;
        // The first song is stuck in its download when the second play comes, so its file turns up
        // after "a2" has taken over.
        rig.files->hold("a1");
        rig.play(song("a1"), songs({"a1", "a2"}), 0);
        rig.play(song("a2"), std::nullopt, 1);
        rig.settle();
        QCOMPARE(rig.player->state(), PlayState::Playing);
        const QStringList notes = rig.notes;

        // The first download finishes late: its file stays unopened and nothing is said.
        rig.files->release("a1");
        rig.settle();
        QCOMPARE(rig.notes, notes);
        QCOMPARE(rig.current(), QStringLiteral("a2"));
        QCOMPARE(rig.player->currentIndex(), 1);
        // Checks the whole call list, not just the open file: opening "a1" even for a moment would
        // have cut off "a2".
        QVERIFY(!rig.engine->calls().join(',').contains("a1"));
        QCOMPARE(rig.engine->openFile(), FakeSongFiles::pathFor("a2"));
        QVERIFY(rig.engine->isPlaying());
    }

    void newerPlayDuringTheStartChecks()
    {
        Rig rig;
        // A frozen file opens but its position stands still, which keeps the start checks waiting
        // and leaves time for a newer play to come in between.
        rig.engine->freeze(FakeSongFiles::pathFor("a1"));
        rig.play(song("a1"), songs({"a1", "a2"}), 0);
        rig.clock.advance(350);
        // Keeping "a2" in its download leaves the player in Loading for the next three seconds, so
        // an error from the old checks could not hide behind a song that plays.
        rig.files->hold("a2");
        rig.play(song("a2"), std::nullopt, 1);
        // The frozen first song gives up its checks without a second download or an error.
        rig.clock.advance(3000);
        QCOMPARE(rig.player->state(), PlayState::Loading);
        // One request for each song. A retry of the frozen one would have made a third.
        QCOMPARE(rig.files->requests.size(), 2);
        rig.files->release("a2");
        rig.settle();
        QCOMPARE(rig.player->state(), PlayState::Playing);
        QVERIFY(!rig.notes.join(',').contains("error|"));
    }

    // The downloads column shows where a failure is caught. A file that won't open or play right
    // is fetched once more, giving 2. A failed download or a refusing output is not retried with a
    // new file, giving 1. Without song files nothing is asked for, giving 0.
    void localFailuresRetryOnceThenEndInError_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("plays");
        QTest::addColumn<int>("downloads");
        QTest::newRow("open fails once") << "open once" << true << 2;
        QTest::newRow("open fails twice") << "open twice" << false << 2;
        QTest::newRow("never advances") << "frozen" << false << 2;
        QTest::newRow("cut short") << "short" << false << 2;
        QTest::newRow("download fails") << "download" << false << 1;
        // The file is fine: it is not fetched again.
        QTest::newRow("no output takes it") << "output" << false << 1;
        QTest::newRow("no song files") << "no files" << false << 0;
    }

    void localFailuresRetryOnceThenEndInError()
    {
        QFETCH(QString, fault);
        QFETCH(bool, plays);
        QFETCH(int, downloads);
        Rig rig;
        const QString path = FakeSongFiles::pathFor("a1");
        if (fault == "open once")
            rig.engine->failOpen(path, 1);
        if (fault == "open twice")
            rig.engine->failOpen(path, 2);
        if (fault == "frozen")
            rig.engine->freeze(path);
        // Half of the 200 seconds the song is given below, so the file looks cut off even though
        // it opens.
        if (fault == "short")
            rig.engine->setFileDuration(path, 100000);
        if (fault == "download")
            rig.files->failing.insert("a1");
        if (fault == "output")
            rig.engine->failOutput(path, 2);
        std::unique_ptr<Player> bare;
        Player *player = rig.player.get();
        if (fault == "no files") {
            // A second player with no song files at all. The rig's own player stays idle in this
            // row, so the request count read from the rig stays at 0.
            bare = std::make_unique<Player>(rig.clock, std::make_unique<FakeAudioEngine>(rig.clock), nullptr, 0.8, std::nullopt);
            player = bare.get();
        }

        player->play(song("a1", "audius", 200), songs({"a1"}), 0);
        rig.clock.advance(5000);

        QCOMPARE(player->state(), plays ? PlayState::Playing : PlayState::Error);
        const QString failure = fault == "output" ? QStringLiteral("This output can’t play right now.")
                                                  : QStringLiteral("This song couldn’t be played right now.");
        QCOMPARE(player->message(), plays ? QString() : failure);
        QCOMPARE(rig.files->requests.size(), downloads);
        // The second request has to ask for a fresh copy. Otherwise the same broken file could be
        // handed out again and the retry would be pointless.
        if (downloads == 2)
            QVERIFY(rig.files->requests.at(1).redownload);
        if (!plays) {
            QVERIFY(!rig.notes.join(',').contains("playing|"));
            // Reached through the player under test, since the "no files" row uses another engine
            // than the rig's. After an error the engine must be silent, also when the file had
            // already been opened.
            QVERIFY(!static_cast<FakeAudioEngine &>(player->engine()).isPlaying());
        }
    }

    void unknownLengthPlaysAndIsFilledInWhenKnown()
    {
        Rig rig;
        const QString path = FakeSongFiles::pathFor("a1");
        rig.engine->setFileDuration(path, 50000);
        rig.engine->hideDuration(path);
        // Zero seconds means the catalogue doesn't know the length. With the engine hiding it too,
        // the start checks have nothing to compare and must not take the file for a cut-off one.
        rig.play(song("a1", "audius", 0), songs({"a1"}), 0);
        rig.clock.advance(Player::StartCheckMs);
        // It plays before anyone knows how long it is.
        QCOMPARE(rig.player->state(), PlayState::Playing);
        QCOMPARE(rig.player->durationMs(), 0);
        QVERIFY(rig.engine->isPlaying());

        QSignalSpy changed(rig.player.get(), &Player::changed);
        rig.engine->revealDuration(path);
        // The next tick picks up the length and announces it once. The four ticks after it see the
        // same 50000 and stay quiet.
        rig.clock.advance(Player::TickMs);
        QCOMPARE(rig.player->durationMs(), 50000);
        QCOMPARE(changed.count(), 1);
        rig.clock.advance(Player::TickMs * 4);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(rig.player->state(), PlayState::Playing);
    }

    void failedOpenLeavesNoEarlierPosition()
    {
        Rig rig;
        rig.play(song("a1"), songs({"a1", "a2"}), 0);
        // The first song gets well past the start so that an old position left behind would be
        // easy to see.
        rig.clock.advance(30000);
        QVERIFY(rig.player->positionMs() > 20000);
        // More failures than a start makes attempts, so "a2" can't open on the retry either.
        rig.engine->failOpen(FakeSongFiles::pathFor("a2"), 4);
        rig.player->next();
        rig.settle();
        QCOMPARE(rig.player->state(), PlayState::Error);
        QCOMPARE(rig.player->positionMs(), 0);
        // The engine has to be back at 0 as well. If just the player's own value were cleared, a
        // later tick could bring the first song's position back.
        QCOMPARE(rig.player->engine().positionMs(), 0);
        rig.clock.advance(Player::TickMs * 4);
        QCOMPARE(rig.player->positionMs(), 0);
    }

    void spotifySongsPlayOnSpotify()
    {
        Rig rig;
        // Holding the request shows the moment between sending it and its answer. The player must
        // stay in Loading until Spotify confirms.
        rig.spotify.holdPlay();
        rig.play(song("s1", "spotify"), songs({"s1"}), 0);
        QCOMPARE(rig.player->state(), PlayState::Loading);
        QCOMPARE(rig.spotify.calls(), QStringList({"playUri spotify:track:s1 0"}));
        rig.spotify.releasePlay();
        QCOMPARE(rig.player->state(), PlayState::Playing);
        // The song went to Spotify alone, so the local engine was not asked to open anything.
        QCOMPARE(rig.engine->openCount(), 0);

        // Pause and play go to the web player.
        rig.player->togglePlay();
        QCOMPARE(rig.player->state(), PlayState::Paused);
        rig.player->togglePlay();
        QCOMPARE(rig.player->state(), PlayState::Playing);
        QCOMPARE(rig.spotify.calls().mid(1), QStringList({"pause", "resume"}));

        // A failed pause is shown with the playback's own sentence.
        rig.spotify.failRequests("Spotify isn’t answering.");
        // The pause is refused, so the song may still be sounding. The player shows an error
        // instead of claiming to be paused.
        rig.player->togglePlay();
        QCOMPARE(rig.player->state(), PlayState::Error);
        QCOMPARE(rig.player->message(), QStringLiteral("Spotify isn’t answering."));

        // And the web player's own errors while its song is current.
        rig.spotify.succeedRequests();
        // From the error state a toggle starts the song again, which works now that requests
        // succeed.
        rig.player->togglePlay();
        QCOMPARE(rig.player->state(), PlayState::Playing);
        rig.spotify.reportError("Playback stopped on Spotify.");
        QCOMPARE(rig.player->state(), PlayState::Error);
        QCOMPARE(rig.player->message(), QStringLiteral("Playback stopped on Spotify."));
    }

    // In the failure column an empty text sets up no fault, and "-" makes requests fail without a
    // sentence of their own. The player then falls back to its general text. A sentence that comes
    // with the refusal is shown unchanged.
    void spotifyPlayFailures_data()
    {
        QTest::addColumn<bool>("linked");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("message");
        QTest::newRow("not linked, no resolver") << false << "" << "Connect your account in Settings to play this song.";
        QTest::newRow("request refused") << true << "Spotify Premium is needed." << "Spotify Premium is needed.";
        QTest::newRow("request without a sentence") << true << "-" << "This song couldn’t be played right now.";
    }

    void spotifyPlayFailures()
    {
        QFETCH(bool, linked);
        QFETCH(QString, failure);
        QFETCH(QString, message);
        Rig rig;
        // The song before plays on in the web player until this one is sent.
        rig.play(song("s0", "spotify"), songs({"s0", "s1"}), 0);
        rig.spotify.setDeviceId("page");
        QVERIFY(!rig.spotify.isPaused());
        // Changed after the first song has started, so that one plays normally and just the second
        // start meets the fault.
        rig.spotify.setLinked(linked);
        if (!failure.isEmpty())
            rig.spotify.failRequests(failure == "-" ? QString() : failure);
        rig.play(song("s1", "spotify"), std::nullopt, 1);
        rig.settle();
        QCOMPARE(rig.player->state(), PlayState::Error);
        QCOMPARE(rig.player->message(), message);
        // The second song did not start, so the first would go on sounding under an error message.
        // The pause at the end prevents that.
        QCOMPARE(rig.spotify.calls().last(), QStringLiteral("pause"));
    }

    // Without a linked account a Spotify song is treated like a chart song: it is looked up and
    // "r-s1" plays from a file. No play request may reach Spotify on the way.
    void unlinkedSpotifySongGoesThroughTheResolver()
    {
        Rig rig;
        rig.spotify.setLinked(false);
        int calls = 0;
        rig.player->setResolver(delayedResolver(rig.clock, 10, {"s1"}, &calls));
        rig.play(song("s1", "spotify"), songs({"s1"}), 0);
        rig.settle();
        QCOMPARE(calls, 1);
        QCOMPARE(rig.current(), QStringLiteral("r-s1"));
        QCOMPARE(rig.player->state(), PlayState::Playing);
        QVERIFY(rig.spotify.calls().filter("playUri").isEmpty());
    }

    void overtakenSpotifyStartChangesNothing()
    {
        Rig rig;
        // The Spotify start is left unanswered while "a2" takes over. When the answer comes, it
        // belongs to an older play and must not switch the state or the song back.
        rig.spotify.holdPlay();
        rig.play(song("s1", "spotify"), songs({"s1", "a2"}), 0);
        rig.play(song("a2"), std::nullopt, 1);
        rig.settle();
        const QStringList notes = rig.notes;
        rig.spotify.releasePlay();
        QCOMPARE(rig.notes, notes);
        QCOMPARE(rig.current(), QStringLiteral("a2"));
        QCOMPARE(rig.player->state(), PlayState::Playing);
    }

    void connectDeviceNeedsASpotifyMatch()
    {
        ManualClock clock;
        FakeSpotifyPlayback spotify;
        auto fakeEngine = std::make_unique<FakeAudioEngine>(clock);
        FakeAudioEngine *engine = fakeEngine.get();
        // Built by hand because the test needs a DevicePlayer, which Rig doesn't make. The clock
        // and the Spotify fake are declared above it so that they outlive it.
        DevicePlayer player(clock, std::move(fakeEngine), std::make_unique<FakeSongFiles>(), 0.8, std::nullopt);
        player.attachSpotifyPlayback(&spotify);
        player.useDevice("Kitchen");
        // With a Connect device chosen, a file can't be used, so the player asks for the same song
        // on Spotify. This one finds "sp-a1" for "a1" after 200 ms and nothing for "a2".
        player.setSpotifyMatch([&clock](Track track) -> QCoro::Task<std::optional<Track>> {
            co_await clock.sleep(200);
            if (track.id == QLatin1String("a1"))
                co_return song("sp-a1", "spotify");
            co_return std::nullopt;
        });

        const QList<Track> queue = songs({"a1", "a2"});
        player.play(queue.at(0), queue, 0);
        QCOMPARE(player.message(), QStringLiteral("Finding “Song a1”…"));
        clock.advance(1000);
        QCOMPARE(player.state(), PlayState::Playing);
        QCOMPARE(player.currentTrackId(), QStringLiteral("sp-a1"));
        // The match replaces the queue entry, as a resolved chart song does, so the queue and the
        // current song agree.
        QCOMPARE(player.queue().at(0).id, QStringLiteral("sp-a1"));
        // The playing tick also polls the chosen device.
        QCOMPARE(spotify.calls().filter(QStringLiteral("playUri")), QStringList({"playUri spotify:track:sp-a1 0"}));
        QCOMPARE(engine->openCount(), 0);

        // There is no Spotify match for "a2". The player must end in an error that names the
        // device and must not fall back to playing the file locally.
        player.play(queue.at(1), std::nullopt, 1);
        clock.advance(1000);
        QCOMPARE(player.state(), PlayState::Error);
        QCOMPARE(player.message(), QStringLiteral("This song can’t play on Kitchen."));
    }

    void localSongPausesTheWebPlayerAndReportsTheListen()
    {
        Rig rig;
        QList<std::tuple<QString, qint64, bool>> listens;
        // Each report is kept as song id, milliseconds heard and whether the song ran to its end.
        rig.player->setListenHandler([&listens](const Track &track, qint64 ms, bool ended, const QDateTime &) {
            listens.append({track.id, ms, ended});
        });
        rig.play(song("s1", "spotify"), songs({"s1", "a2"}), 0);
        QCOMPARE(rig.player->state(), PlayState::Playing);
        rig.spotify.setDeviceId("page");

        rig.play(song("a2"), std::nullopt, 1);
        // The report is there right after play returns, before the clock moves: the old song's
        // listen is closed as soon as a newer one takes over. It was cut off, so it isn't marked
        // as ended.
        QCOMPARE(listens.size(), 1);
        QCOMPARE(std::get<0>(listens.at(0)), QStringLiteral("s1"));
        QCOMPARE(std::get<2>(listens.at(0)), false);
        // The web player is paused before the local file has had time to start, so the two songs
        // don't sound together.
        QCOMPARE(rig.spotify.calls().last(), QStringLiteral("pause"));
        rig.settle();
        QCOMPARE(rig.player->state(), PlayState::Playing);
        QVERIFY(rig.spotify.isPaused());
    }

    void screensAndTheStoreSeeTheChanges()
    {
        Rig rig;
        // The store holds the Player by its interface.
        PlayerInterface *asStore = rig.player.get();
        QSignalSpy storeSpy(asStore, &PlayerInterface::changed);
        QSignalSpy storeVolume(asStore, &PlayerInterface::volumeChanged);

        QQmlEngine engine;
        // The module's files are compiled into the program's resources, and this lets the engine
        // find them there.
        engine.addImportPath(QStringLiteral("qrc:/"));
        // Has to be set before the component is created, as the bindings look up "player" when
        // they first run.
        engine.rootContext()->setContextProperty(QStringLiteral("player"), rig.player.get());
        QQmlComponent component(&engine);
        component.setData("import QtQml\n"
                          "import Tallowen.Core\n"
                          "QtObject {\n"
                          "    property string stateText: player.stateText\n"
                          "    property bool playing: player.state === PlayState.Playing\n"
                          "    property string message: player.message\n"
                          "    property string title: player.currentTrack.title\n"
                          "    property int index: player.currentIndex\n"
                          "    property real position: player.positionMs\n"
                          "    property real volume: player.volume\n"
                          "}\n",
                          QUrl());
        std::unique_ptr<QObject> view(component.create());
        QVERIFY2(view, qPrintable(component.errorString()));
        // Nothing is current yet, so the title binding must give an empty text rather than stop
        // the view from loading.
        QCOMPARE(view->property("title").toString(), QString());

        rig.play(song("a1"), songs({"a0", "a1"}), 1);
        QCOMPARE(view->property("message").toString(), QStringLiteral("Loading “Song a1”…"));
        QCOMPARE(view->property("title").toString(), QStringLiteral("Song a1"));
        QCOMPARE(view->property("index").toInt(), 1);
        // 100 ms for the start check and one tick, which is why the position below reads 350.
        rig.clock.advance(100 + Player::TickMs);
        QCOMPARE(view->property("stateText").toString(), QStringLiteral("PlayState.playing"));
        QVERIFY(view->property("playing").toBool());
        QCOMPARE(view->property("position").toDouble(), 350.0);
        rig.player->setVolume(0.25);
        QCOMPARE(view->property("volume").toDouble(), 0.25);
        // One change for loading and one for playing. The tick and the volume step have their own
        // signals and must not add to this count.
        QCOMPARE(storeSpy.count(), 2);
        QCOMPARE(storeVolume.count(), 1);
        QCOMPARE(asStore->currentTrack()->id, QStringLiteral("a1"));
    }
};

QTEST_GUILESS_MAIN(PlayerTest)
#include "player_test.moc"
