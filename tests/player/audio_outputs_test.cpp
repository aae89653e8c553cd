#include "core/time/clock.h"
#include "platform/audio/audio_devices.h"
#include "player/cache/song_cache.h"
#include "player/engine/switching_audio_engine.h"
#include "player/player.h"

#include "support/playback/scratch_sink.h"
#include "support/playback/sink_monitor.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <QCoroTask>

#include <memory>

namespace {

// The default output, which other tests play on too: only what it hears is checked, not its silence.
const QString Speakers = QStringLiteral("tallowen_speakers");

// A Player on the output-switching engine, its songs in a cache folder that already holds them.
struct Rig {
    QTemporaryDir folder;
    Player *player = nullptr;
    SwitchingAudioEngine *outputs = nullptr;
    std::unique_ptr<Player> owner;

    Rig()
    {
        auto cache = std::make_unique<SongCache>(Clock::system(), [](const QString &) { return QUrl(); }, folder.path());
        const QString source = QStringLiteral(TALLOWEN_TEST_DATA_DIR "/audio/tone-stereo-44k.mp3");
        QFile::copy(source, cache->songPath(QStringLiteral("tone")));
        auto engine = std::make_unique<SwitchingAudioEngine>(Clock::system());
        outputs = engine.get();
        owner = std::make_unique<Player>(Clock::system(), std::move(engine), std::move(cache), 0.8, std::nullopt);
        player = owner.get();
    }

    static Track tone()
    {
        Track track;
        track.id = QStringLiteral("tone");
        track.title = QStringLiteral("Tone");
        track.duration = 6;
        return track;
    }

    bool playTone()
    {
        auto playing = player->play(tone());
        return QTest::qWaitFor([this] { return player->state() == PlayState::Playing; }, 10000);
    }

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
    void laterChoiceWins();
    void unknownOrGoneOutputsAreRefused();
    void vanishedOutputFallsBackToTheDefault();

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
    QVERIFY2(qAbs(rig.player->engine().positionMs() - before) < 400, qPrintable(QString::number(rig.player->engine().positionMs() - before)));
    QTRY_VERIFY_WITH_TIMEOUT(tv.soundMs() > 300, 5000);

    // From one chosen output to another the song moves in place.
    headset.arm();
    QVERIFY(rig.select(Headset));
    QCOMPARE(rig.player->localOutput()->id, Headset);
    QTRY_VERIFY_WITH_TIMEOUT(headset.soundMs() > 300, 5000);
    QCOMPARE(rig.player->state(), PlayState::Playing);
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
    QVERIFY(rig.select(Tv));
    QVERIFY(rig.playTone());
    QTRY_VERIFY_WITH_TIMEOUT(rig.player->engine().positionMs() > 1500, 5000);
    rig.player->pause();
    const qint64 pausedAt = rig.player->engine().positionMs();

    QVERIFY(QCoro::waitFor(rig.player->selectOutput(std::nullopt)));
    QVERIFY(!rig.outputs->isOnChosenOutput());
    QVERIFY(!rig.player->localOutput());
    QCOMPARE(rig.player->state(), PlayState::Paused);
    QTest::qWait(400); // nothing signals "still paused"
    QVERIFY2(qAbs(rig.player->engine().positionMs() - pausedAt) < 300, qPrintable(QString::number(rig.player->engine().positionMs() - pausedAt)));

    speakers.arm();
    rig.player->resume();
    QTRY_VERIFY_WITH_TIMEOUT(speakers.soundMs() > 200, 5000);
    QVERIFY(rig.player->engine().positionMs() >= pausedAt);
}

void AudioOutputsTest::laterChoiceWins()
{
    SinkMonitor headset(Headset);
    QVERIFY(headset.start());
    Rig rig;
    QVERIFY(rig.select(Tv));
    QVERIFY(rig.playTone());
    QTRY_VERIFY_WITH_TIMEOUT(rig.player->engine().positionMs() > 1000, 5000);
    const qint64 before = rig.player->engine().positionMs();

    // Back to the default output: the file engine opens the song asynchronously...
    bool firstDone = false;
    bool firstResult = true;
    [](Player *player, bool &done, bool &result) -> QCoro::Task<void> {
        auto selecting = player->selectOutput(std::nullopt);
        result = co_await std::move(selecting);
        done = true;
    }(rig.player, firstDone, firstResult);
    QVERIFY(!firstDone);
    // ...and a choice made meanwhile wins over it.
    headset.arm();
    QVERIFY(rig.select(Headset));
    // The overtaken open ends when the media backend gives up on the file it was loading.
    QTRY_VERIFY_WITH_TIMEOUT(firstDone, 20000);
    QVERIFY(!firstResult);
    QCOMPARE(rig.player->localOutput()->id, Headset);
    QVERIFY(rig.outputs->isOnChosenOutput());
    QCOMPARE(rig.player->state(), PlayState::Playing);
    QVERIFY(rig.player->engine().positionMs() >= before - 100);
    QTRY_VERIFY_WITH_TIMEOUT(headset.soundMs() > 300, 5000);
}

void AudioOutputsTest::unknownOrGoneOutputsAreRefused()
{
    Rig rig;
    QVERIFY(!rig.select(QStringLiteral("no_such_sink")));
    QVERIFY(!rig.player->localOutput());

    // A record of an output the server no longer has means the default output.
    AudioOutput gone{QStringLiteral("bluez_sink.AA_AA_AA_AA_AA_AA.a2dp_sink"), QStringLiteral("Old buds"),
                     AudioOutputKind::Bluetooth, false, false};
    QVERIFY(QCoro::waitFor(rig.player->selectOutput(gone)));
    QVERIFY(!rig.player->localOutput());
    QVERIFY(!rig.outputs->isOnChosenOutput());
    QVERIFY(rig.playTone());
}

void AudioOutputsTest::vanishedOutputFallsBackToTheDefault()
{
    ScratchSink roaming(QStringLiteral("bluez_sink.66_77_88_99_AA_BB.a2dp_sink"), QStringLiteral("Roaming"));
    QVERIFY(roaming.isReady());
    SinkMonitor speakers(Speakers);
    QVERIFY(speakers.start());
    Rig rig;
    QVERIFY(rig.select(roaming.name()));
    QCOMPARE(rig.player->localOutput()->kind, AudioOutputKind::Bluetooth);
    QVERIFY(rig.playTone());
    QTRY_VERIFY_WITH_TIMEOUT(rig.player->engine().positionMs() > 1000, 5000);
    const qint64 before = rig.player->engine().positionMs();

    QSignalSpy lost(rig.outputs, &SwitchingAudioEngine::outputLost);
    speakers.arm();
    roaming.remove();
    QTRY_COMPARE_WITH_TIMEOUT(lost.count(), 1, 10000);
    QVERIFY(!rig.player->localOutput());
    QCOMPARE(rig.player->message(), QStringLiteral("“Roaming” isn’t available any more. Playing on the default output."));
    QCOMPARE(rig.player->state(), PlayState::Playing);
    QTRY_VERIFY_WITH_TIMEOUT(speakers.soundMs() > 200, 5000);
    QVERIFY(rig.player->engine().positionMs() >= before);
}

QTEST_GUILESS_MAIN(AudioOutputsTest)
#include "audio_outputs_test.moc"
