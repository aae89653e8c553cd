/*
 * Drives a whole Player on a SwitchingAudioEngine and checks that the song follows its output: to
 * a chosen sink, from one to another, and to the default when the choice is dropped or its sink
 * disappears. Each case builds a Rig, which holds the player and a cache folder with the songs
 * already in it. Choosing an output is a coroutine; some cases wait for it, others give the next
 * command before it has finished. The player's state, position and message are compared with what
 * the SinkMonitors hear.
 */
#include "core/time/clock.h"
#include "platform/audio/audio_devices.h"
#include "platform/audio/default_output_watcher.h"
#include "player/cache/song_cache.h"
#include "player/engine/switching_audio_engine.h"
#include "player/player.h"
#include "player/song_file_source.h"

#include "support/playback/scratch_sink.h"
#include "support/playback/sink_monitor.h"

#include <QFile>
#include <QMediaDevices>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <QCoroTask>

#include <memory>

namespace {

// The default output, which other tests play on too: only what it hears is checked, not its silence.
const QString Speakers = QStringLiteral("tallowen_speakers");

// False when pactl cannot be started, takes longer than 10 s or exits with an error.
bool pactl(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("pactl"), arguments);
    return process.waitForFinished(10000) && process.exitCode() == 0;
}

// Song files from a cache folder that already holds them, counting the requests to fetch one again.
class CountingFiles final : public SongFileSource
{
public:
    explicit CountingFiles(const QString &folder)
        : m_cache(Clock::system(), [](const QString &) { return QUrl(); }, folder)
    {
        const QString source = QStringLiteral(TALLOWEN_TEST_DATA_DIR "/audio/tone-stereo-44k.mp3");
        // Both ids get a copy of the same file, so the two songs sound alike and differ only in
        // their track id. The cache has to exist before the copies are made, because it decides
        // their paths.
        for (const QString &id : {QStringLiteral("tone"), QStringLiteral("tone2")})
            QFile::copy(source, m_cache.songPath(id));
    }

    // A repeated download is counted before the cache is asked, so it counts whether or not it
    // succeeds.
    QCoro::Task<QString> songFile(Track track, bool redownload) override
    {
        if (redownload)
            ++*m_redownloads;
        auto fetching = m_cache.songFile(std::move(track), redownload);
        co_return co_await std::move(fetching);
    }

    // The player takes over this object, so the count is shared: the holder of the pointer can
    // read it without reaching into the player.
    std::shared_ptr<int> redownloads() const { return m_redownloads; }

private:
    SongCache m_cache;
    std::shared_ptr<int> m_redownloads = std::make_shared<int>(0);
};

// A Player on the output-switching engine, its songs in a cache folder that already holds them.
struct Rig {
    // Members are destroyed in reverse order, so the folder, declared first, is removed only after
    // owner and the cache inside it are gone.
    QTemporaryDir folder;
    // This pointer and the next are borrowed: the player belongs to owner, and the engine to the
    // player.
    Player *player = nullptr;
    SwitchingAudioEngine *outputs = nullptr;
    std::shared_ptr<int> redownloads;
    std::unique_ptr<Player> owner;

    Rig()
    {
        auto files = std::make_unique<CountingFiles>(folder.path());
        // The counter here and the engine pointer below are taken before the objects are moved
        // into the player; afterwards the local pointers are empty.
        redownloads = files->redownloads();
        auto engine = std::make_unique<SwitchingAudioEngine>(Clock::system());
        outputs = engine.get();
        owner = std::make_unique<Player>(Clock::system(), std::move(engine), std::move(files), 0.8, std::nullopt);
        player = owner.get();
    }

    // The id has to be one that CountingFiles has put in the cache. The 6 is in seconds and
    // matches the 6000 ms file.
    static Track tone(const QString &id = QStringLiteral("tone"))
    {
        Track track;
        track.id = id;
        track.title = QStringLiteral("Tone ") + id;
        track.duration = 6;
        return track;
    }

    // Waits for the state alone and does not look at the result of the play task, which stays in a
    // local while the event loop turns.
    bool playTone(const QString &id = QStringLiteral("tone"))
    {
        auto playing = player->play(tone(id));
        return QTest::qWaitFor([this] { return player->state() == PlayState::Playing; }, 10000);
    }

    // Turns the event loop until the choice is settled. Cases that want a command to fall into the
    // middle of a switch call the player directly and wait later.
    bool select(const QString &id)
    {
        return QCoro::waitFor(player->selectOutputById(id));
    }
};

} // namespace

class AudioOutputsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void chosenOutputCarriesTheSong();
    void pausedSongMovesBackToTheDefaultPaused();
    void playRightAfterASwitchSoundsThere();
    void commandsRightAfterASwitchReachTheSong();
    void unknownOrGoneOutputsAreRefused();
    void unusableOutputKeepsTheEarlierChoice();
    void vanishedOutputFallsBackToTheDefault();
    void outputGoneWhileASongOpensPlaysOnTheDefault();
    void defaultOutputChangedInTheDesktopMovesTheSong();

private:
    // Chosen outputs of this test alone.
    std::unique_ptr<ScratchSink> m_tv;
    std::unique_ptr<ScratchSink> m_headset;
    QString Tv;
    QString Headset;
};

void AudioOutputsTest::initTestCase()
{
    m_tv = std::make_unique<ScratchSink>(QStringLiteral("hdmi_outputs_test"), QStringLiteral("TV"));
    m_headset = std::make_unique<ScratchSink>(QStringLiteral("alsa_output.usb-outputs_test_headset"), QStringLiteral("Headset"));
    QVERIFY2(m_tv->isReady() && m_headset->isReady() && AudioDevices::findOutput(Speakers),
             "No null sinks: run this through scripts/test");
    // These names are what select and SinkMonitor take, so the cases use them and not the sink
    // objects.
    Tv = m_tv->name();
    Headset = m_headset->name();
}

void AudioOutputsTest::chosenOutputCarriesTheSong()
{
    SinkMonitor speakers(Speakers);
    SinkMonitor tv(Tv);
    SinkMonitor headset(Headset);
    QVERIFY(speakers.start() && tv.start() && headset.start());
    Rig rig;
    speakers.arm();
    QVERIFY(rig.playTone());
    QTRY_VERIFY_WITH_TIMEOUT(speakers.heardSound(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(rig.player->engine().positionMs() > 1000, 5000);

    const qint64 before = rig.player->engine().positionMs();
    tv.arm();
    QVERIFY(rig.select(Tv));
    QVERIFY(rig.outputs->isOnChosenOutput());
    QCOMPARE(rig.player->localOutput()->name, QStringLiteral("TV"));
    QCOMPARE(rig.player->state(), PlayState::Playing);
    // The song was past 1000 ms, so one that started over on the new sink would be off by far more
    // than the 400 ms allowed.
    QVERIFY2(qAbs(rig.player->engine().positionMs() - before) < 400, qPrintable(QString::number(rig.player->engine().positionMs() - before)));
    QTRY_VERIFY_WITH_TIMEOUT(tv.soundMs() > 300, 5000);

    // From one chosen output to another the song moves in place.
    headset.arm();
    QVERIFY(rig.select(Headset));
    QCOMPARE(rig.player->localOutput()->id, Headset);
    QTRY_VERIFY_WITH_TIMEOUT(headset.soundMs() > 300, 5000);
    QCOMPARE(rig.player->state(), PlayState::Playing);
    // Armed again once the headset is sounding, to show that the song has left the first sink and
    // does not play on both.
    tv.arm();
    QTest::qWait(300);
    QCOMPARE(tv.soundMs(), 0);

    // The song plays to its end there.
    QTRY_VERIFY_WITH_TIMEOUT(rig.player->engine().hasEnded(), 10000);
}

void AudioOutputsTest::pausedSongMovesBackToTheDefaultPaused()
{
    SinkMonitor speakers(Speakers);
    QVERIFY(speakers.start());
    Rig rig;
    // Chosen before there is a song: the choice is kept, and the song then opens there.
    QVERIFY(rig.select(Tv));
    QVERIFY(rig.playTone());
    QTRY_VERIFY_WITH_TIMEOUT(rig.player->engine().positionMs() > 1500, 5000);
    rig.player->pause();
    QTest::qWait(600); // the pause fades out for 320 ms first
    // Read only after the fade, since the position can still move while the sound dies away.
    const qint64 pausedAt = rig.player->engine().positionMs();

    // An empty choice means the default output, and localOutput is empty from then on.
    QVERIFY(QCoro::waitFor(rig.player->selectOutput(std::nullopt)));
    QVERIFY(!rig.outputs->isOnChosenOutput());
    QVERIFY(!rig.player->localOutput());
    QCOMPARE(rig.player->state(), PlayState::Paused);
    QTest::qWait(400); // nothing signals "still paused"
    QVERIFY2(qAbs(rig.player->engine().positionMs() - pausedAt) < 100, qPrintable(QString::number(rig.player->engine().positionMs() - pausedAt)));

    speakers.arm();
    rig.player->resume();
    QTRY_VERIFY_WITH_TIMEOUT(speakers.soundMs() > 200, 5000);
    // The song goes on from where it was paused, on the other output, and does not start over.
    QVERIFY(rig.player->engine().positionMs() >= pausedAt);
}

void AudioOutputsTest::playRightAfterASwitchSoundsThere()
{
    SinkMonitor speakers(Speakers);
    SinkMonitor tv(Tv);
    QVERIFY(speakers.start() && tv.start());
    Rig rig;
    QVERIFY(rig.playTone());
    QTRY_VERIFY_WITH_TIMEOUT(rig.player->engine().positionMs() > 500, 5000);

    // A switch, and a new song at once: the new song sounds there, nothing fails, nothing is
    // fetched again.
    tv.arm();
    auto switching = rig.player->selectOutputById(Tv);
    // The switch has been started but not waited for. playTone turns the event loop, so the switch
    // and the opening of the new song run into each other.
    QVERIFY(rig.playTone(QStringLiteral("tone2")));
    // The switch still reports success, although the song it began with has been replaced
    // meanwhile.
    QVERIFY(QCoro::waitFor(std::move(switching)));
    QCOMPARE(rig.player->currentTrackId(), QStringLiteral("tone2"));
    QCOMPARE(rig.player->localOutput()->id, Tv);
    QTRY_VERIFY_WITH_TIMEOUT(tv.soundMs() > 300, 5000);
    QCOMPARE(rig.player->state(), PlayState::Playing);
    QCOMPARE(rig.player->message(), QString());

    // Back to the default output, and a song at once.
    speakers.arm();
    auto back = rig.player->selectOutput(std::nullopt);
    QVERIFY(rig.playTone());
    QVERIFY(QCoro::waitFor(std::move(back)));
    QVERIFY(!rig.player->localOutput());
    QTRY_VERIFY_WITH_TIMEOUT(speakers.soundMs() > 300, 5000);
    tv.arm();
    QTest::qWait(300);
    QCOMPARE(tv.soundMs(), 0);

    // Two choices in a row: the later one holds.
    auto first = rig.player->selectOutputById(Headset);
    QVERIFY(rig.select(Tv));
    // The overtaken choice reports success too, so its result does not tell which output holds;
    // localOutput does.
    QVERIFY(QCoro::waitFor(std::move(first)));
    QCOMPARE(rig.player->localOutput()->id, Tv);
    QCOMPARE(rig.player->state(), PlayState::Playing);
    QCOMPARE(rig.player->message(), QString());
    // Opens disturbed by the switches must not be taken for damaged files, which would have the
    // songs fetched again.
    QCOMPARE(*rig.redownloads, 0);
}

void AudioOutputsTest::commandsRightAfterASwitchReachTheSong()
{
    SinkMonitor tv(Tv);
    QVERIFY(tv.start());
    Rig rig;
    QVERIFY(rig.playTone());
    QTRY_VERIFY_WITH_TIMEOUT(rig.player->engine().positionMs() > 500, 5000);

    // Paused straight after the switch: the song is paused on the new output.
    auto switching = rig.player->selectOutputById(Tv);
    // Given before the switch has finished, so the pause has to reach the song wherever it is at
    // that moment, and the song must not start playing when it arrives.
    rig.player->pause();
    QVERIFY(QCoro::waitFor(std::move(switching)));
    QCOMPARE(rig.player->state(), PlayState::Paused);
    QTest::qWait(600); // the pause fades out for 320 ms
    // Armed after the fade, which may still be heard on the new output.
    tv.arm();
    QTest::qWait(300);
    QCOMPARE(tv.soundMs(), 0);

    // Seek and resume there.
    rig.player->seek(3000);
    // A seek shows in the position at once, even while the song is paused.
    QVERIFY(qAbs(rig.player->engine().positionMs() - 3000) < 100);
    rig.player->resume();
    QTRY_VERIFY_WITH_TIMEOUT(tv.soundMs() > 300, 5000);
    QVERIFY(rig.player->engine().positionMs() >= 3000);

    // A switch back and a stop at once: it stops, on the default output.
    auto back = rig.player->selectOutput(std::nullopt);
    rig.player->stop();
    QVERIFY(QCoro::waitFor(std::move(back)));
    // The player has no separate state for stopped here: after stop it reports Paused.
    QCOMPARE(rig.player->state(), PlayState::Paused);
    QTest::qWait(600);
    const qint64 stoppedAt = rig.player->engine().positionMs();
    QTest::qWait(300);
    QCOMPARE(rig.player->engine().positionMs(), stoppedAt);
    // The stop did not cancel the switch: the engine ends up on the system's default device.
    QCOMPARE(rig.outputs->outputId(), QString::fromUtf8(QMediaDevices::defaultAudioOutput().id()));
    QCOMPARE(rig.player->message(), QString());
}

void AudioOutputsTest::unknownOrGoneOutputsAreRefused()
{
    Rig rig;
    // An unknown id is refused, and the output stays as it was, here the default.
    QVERIFY(!rig.select(QStringLiteral("no_such_sink")));
    QVERIFY(!rig.player->localOutput());

    // A record of an output the server no longer has means the default output.
    AudioOutput gone{QStringLiteral("bluez_sink.AA_AA_AA_AA_AA_AA.a2dp_sink"), QStringLiteral("Old buds"),
                     AudioOutputKind::Bluetooth, false, false};
    // Accepted, unlike the unknown id above. The last field of the record is false, so it is taken
    // as the default; the next case has it true for a missing sink and is refused.
    QVERIFY(QCoro::waitFor(rig.player->selectOutput(gone)));
    QVERIFY(!rig.player->localOutput());
    QVERIFY(!rig.outputs->isOnChosenOutput());
    QVERIFY(rig.playTone());
}

void AudioOutputsTest::unusableOutputKeepsTheEarlierChoice()
{
    SinkMonitor tv(Tv);
    QVERIFY(tv.start());
    Rig rig;
    QVERIFY(rig.select(Tv));
    QVERIFY(rig.playTone());
    // A record that says present, of a sink the server does not have.
    AudioOutput phantom{QStringLiteral("alsa_output.phantom"), QStringLiteral("Phantom"), AudioOutputKind::Speakers, false, true};
    // The failed switch has to leave everything as it was: the earlier output, the playing state
    // and no message.
    QVERIFY(!QCoro::waitFor(rig.player->selectOutput(phantom)));
    QCOMPARE(rig.player->localOutput()->id, Tv);
    QCOMPARE(rig.player->state(), PlayState::Playing);
    QCOMPARE(rig.player->message(), QString());
    // Armed after the refusal, so the sound counted shows that the song still plays on the earlier
    // output.
    tv.arm();
    QTRY_VERIFY_WITH_TIMEOUT(tv.soundMs() > 300, 5000);
}

void AudioOutputsTest::vanishedOutputFallsBackToTheDefault()
{
    ScratchSink roaming(QStringLiteral("bluez_sink.66_77_88_99_AA_BB.a2dp_sink"), QStringLiteral("Roaming"));
    QVERIFY(roaming.isReady());
    SinkMonitor speakers(Speakers);
    QVERIFY(speakers.start());
    Rig rig;
    QVERIFY(rig.select(roaming.name()));
    // Nothing in this case states the kind; it is worked out from what the sink shows of itself.
    QCOMPARE(rig.player->localOutput()->kind, AudioOutputKind::Bluetooth);
    QVERIFY(rig.playTone());
    QTRY_VERIFY_WITH_TIMEOUT(rig.player->engine().positionMs() > 1000, 5000);
    const qint64 before = rig.player->engine().positionMs();

    // The spy is connected before the sink is removed, so the signal cannot be missed.
    QSignalSpy lost(rig.outputs, &SwitchingAudioEngine::outputLost);
    speakers.arm();
    roaming.remove();
    QTRY_COMPARE_WITH_TIMEOUT(lost.count(), 1, 10000);
    // The choice itself is dropped, not just bypassed for this song.
    QVERIFY(!rig.player->localOutput());
    QCOMPARE(rig.player->message(), QStringLiteral("“Roaming” isn’t available any more. Playing on the default output."));
    QCOMPARE(rig.player->state(), PlayState::Playing);
    QTRY_VERIFY_WITH_TIMEOUT(speakers.soundMs() > 200, 5000);
    // The song goes on from where it was and is not started over.
    QVERIFY(rig.player->engine().positionMs() >= before);
}

void AudioOutputsTest::outputGoneWhileASongOpensPlaysOnTheDefault()
{
    auto roaming = std::make_unique<ScratchSink>(QStringLiteral("bluez_sink.12_34_56_78_9A_BC.a2dp_sink"), QStringLiteral("Going"));
    QVERIFY(roaming->isReady());
    SinkMonitor speakers(Speakers);
    QVERIFY(speakers.start());
    Rig rig;
    QVERIFY(rig.select(roaming->name()));
    QSignalSpy lost(rig.outputs, &SwitchingAudioEngine::outputLost);
    // Gone as the song is asked for, before QtMultimedia has caught up; the sound server knows at once.
    const QString roamingName = roaming->name();
    roaming->remove();
    QTRY_VERIFY(!DefaultOutputWatcher::shared()->hasSink(roamingName));
    // Another sink is still listed, so the one before is missing because it was removed and not
    // because the watcher's list is empty.
    QVERIFY(DefaultOutputWatcher::shared()->hasSink(Tv));
    speakers.arm();
    // The song is asked for while the choice still names the removed sink, and has to play all the
    // same.
    QVERIFY(rig.playTone());
    QTRY_VERIFY_WITH_TIMEOUT(speakers.soundMs() > 300, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(lost.count(), 1, 5000);
    QVERIFY(!rig.player->localOutput());
    QCOMPARE(rig.player->state(), PlayState::Playing);
    // The missing output is not blamed on the song file, so the file is not fetched again.
    QCOMPARE(*rig.redownloads, 0);
    QCOMPARE(rig.player->message(), QStringLiteral("“Going” isn’t available any more. Playing on the default output."));
}

void AudioOutputsTest::defaultOutputChangedInTheDesktopMovesTheSong()
{
    ScratchSink desk(QStringLiteral("alsa_output.usb-outputs_test_desk"), QStringLiteral("Desk speakers"));
    QVERIFY(desk.isReady());
    SinkMonitor deskMonitor(desk.name());
    SinkMonitor speakers(Speakers);
    QVERIFY(deskMonitor.start() && speakers.start());
    // The server's default goes back to the shared speakers whatever happens below.
    struct Restore {
        // Runs on an early return from a failed check too. It is declared after desk and so runs
        // first, while that sink still exists.
        ~Restore() { pactl({QStringLiteral("set-default-sink"), Speakers}); }
    } restore;

    Rig rig;
    QVERIFY(rig.playTone());
    QTRY_VERIFY_WITH_TIMEOUT(rig.player->engine().positionMs() > 500, 5000);
    const qint64 before = rig.player->engine().positionMs();

    deskMonitor.arm();
    QVERIFY(pactl({QStringLiteral("set-default-sink"), desk.name()}));
    // No output has been chosen, so the engine follows the server's default. The news arrives
    // through the event loop, hence the wait.
    QTRY_COMPARE_WITH_TIMEOUT(rig.outputs->outputId(), desk.name(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(deskMonitor.soundMs() > 300, 5000);
    // Following the default does not count as a choice.
    QVERIFY(!rig.player->localOutput());
    QCOMPARE(rig.player->state(), PlayState::Playing);
    QVERIFY(rig.player->engine().positionMs() >= before);
    // The picker marks the desktop's default too.
    const auto listed = AudioDevices::findOutput(desk.name());
    QVERIFY(listed && listed->isDefault);

    speakers.arm();
    QVERIFY(pactl({QStringLiteral("set-default-sink"), Speakers}));
    QTRY_COMPARE_WITH_TIMEOUT(rig.outputs->outputId(), Speakers, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(speakers.soundMs() > 300, 5000);
    // Neither move, there or back, had the song fetched again.
    QCOMPARE(*rig.redownloads, 0);
}

QTEST_GUILESS_MAIN(AudioOutputsTest)
#include "audio_outputs_test.moc"
