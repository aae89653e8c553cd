/*
 * Plays song files through a PcmAudioEngine onto two scratch sinks, and compares what the engine
 * reports with what the sinks heard. The cases build their own engines but share the sinks made in
 * initTestCase. A song is opened through startOpen or openNow, which run the engine's coroutine
 * while the event loop turns; after that the engine is started, paused, moved or stopped directly.
 * Where sound is measured, a SinkMonitor is started first and armed close to the step in question.
 * Waits on real playback have timeouts, so a stuck engine fails the case and does not hang it.
 */
#include "core/async/pending_result.h"
#include "core/time/clock.h"
#include "platform/audio/audio_devices.h"
#include "platform/audio/pcm_audio_engine.h"
#include "platform/audio/audio_open_error.h"

#include "support/manual_clock.h"
#include "support/playback/scratch_sink.h"
#include "support/playback/sink_monitor.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <optional>

namespace {

QString fixture(const QString &name)
{
    return QStringLiteral(TALLOWEN_TEST_DATA_DIR) + QLatin1Char('/') + name;
}

// Shared by the running open and the test that waits for it. done is set last, so once it is true
// the error can be read: empty means that the song opened.
struct OpenProbe {
    bool done = false;
    std::optional<AudioOpenError> error;
};

// Begins an open and returns while it may still be running. The engine is held by reference, so it
// has to outlive the open, and the event loop has to turn for the open to finish.
std::shared_ptr<OpenProbe> startOpen(PcmAudioEngine &engine, const QString &path)
{
    auto probe = std::make_shared<OpenProbe>();
    // The lambda captures nothing and takes all it needs as parameters. Parameters are kept in the
    // coroutine's frame, while captures would live in the temporary lambda object, which is gone
    // once the call returns.
    [](PcmAudioEngine &opener, QString file, std::shared_ptr<OpenProbe> result) -> QCoro::Task<void> {
        try {
            auto opening = opener.open(file);
            co_await std::move(opening);
        } catch (const AudioOpenError &error) {
            result->error.emplace(error);
        }
        // Reached after success and after an AudioOpenError alike, so the waiter needs to watch
        // only this flag.
        result->done = true;
    }(engine, path, probe);
    return probe;
}

// The open's failure text, or none when it opened.
std::optional<QString> openNow(PcmAudioEngine &engine, const QString &path)
{
    auto probe = startOpen(engine, path);
    // qWaitFor turns the event loop, which the open needs to go on. A timeout gives a text of its
    // own, which matches neither success nor an expected failure.
    if (!QTest::qWaitFor([&] { return probe->done; }, 10000))
        return QStringLiteral("open did not finish");
    return probe->error ? std::optional<QString>(probe->error->message()) : std::nullopt;
}

} // namespace

class PcmAudioEngineTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void playsToItsEndOnTheChosenSink_data();
    void playsToItsEndOnTheChosenSink();
    void seekPauseAndPosition();
    void movesToAnotherOutputWhilePlaying();
    void badFilesFailOrEndEarly_data();
    void badFilesFailOrEndEarly();
    void idleEngineDoesNothing();
    void volumeIsClampedAndKept();
    void failedOpenIsTriedOnceMoreAfterAPause();
    void secondOpenReplacesTheFirstSong();
    void songStartsBeforeItsLengthIsExact();
    void pausedAtItsEndHasNotEnded();

private:
    // The device is looked up by the sink's name on each call, so a case gets the device as it is
    // listed at that moment.
    QAudioDevice tv() const { return AudioDevices::deviceFor(m_tv->name()); }
    QAudioDevice headset() const { return AudioDevices::deviceFor(m_headset->name()); }

    // Sinks of this test alone: other tests play on the shared ones meanwhile.
    std::unique_ptr<ScratchSink> m_tv;
    std::unique_ptr<ScratchSink> m_headset;
};

void PcmAudioEngineTest::initTestCase()
{
    m_tv = std::make_unique<ScratchSink>(QStringLiteral("hdmi_pcm_test"), QStringLiteral("Test TV"));
    m_headset = std::make_unique<ScratchSink>(QStringLiteral("alsa_output.usb-pcm_test_headset"), QStringLiteral("Test headset"));
    // When initTestCase fails, Qt Test runs none of the cases, so they can use both sinks without
    // checking them.
    QVERIFY2(m_tv->isReady() && m_headset->isReady(), "No sound server: run this through scripts/test");
}

void PcmAudioEngineTest::playsToItsEndOnTheChosenSink_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<qint64>("expectedMs");
    QTest::addColumn<int>("channels");
    QTest::newRow("mono 48 kHz") << QStringLiteral("audio/tone-mono-48k.mp3") << qint64(1500) << 1;
    QTest::newRow("stereo 44.1 kHz") << QStringLiteral("audio/tone-stereo-44k.mp3") << qint64(6000) << 2;
    // -1 means that the value is not fixed here: the channel and length checks are skipped, and
    // the song is measured against the length the engine finds.
    QTest::newRow("audius fixture") << QStringLiteral("audius/tone-a.mp3") << qint64(-1) << -1;
}

void PcmAudioEngineTest::playsToItsEndOnTheChosenSink()
{
    QFETCH(QString, file);
    QFETCH(qint64, expectedMs);
    QFETCH(int, channels);
    SinkMonitor chosen(m_tv->name());
    SinkMonitor elsewhere(m_headset->name());
    QVERIFY(chosen.start());
    QVERIFY(elsewhere.start());

    PcmAudioEngine engine(Clock::system(), tv());
    QCOMPARE(openNow(engine, fixture(file)), std::nullopt);
    if (channels > 0)
        QCOMPARE(engine.channels(), channels);
    // A song can be open while its length is still an estimate, so the comparison below has to
    // wait for the exact one.
    QTRY_VERIFY_WITH_TIMEOUT(engine.isLengthExact(), 5000);
    if (expectedMs > 0)
        QVERIFY2(qAbs(engine.durationMs() - expectedMs) < 100, qPrintable(QString::number(engine.durationMs())));
    // From here on the engine's own length is the measure, which also gives the row with -1 a
    // usable number.
    expectedMs = engine.durationMs();
    QVERIFY(expectedMs > 0);
    QCOMPARE(engine.positionMs(), 0);
    // Both monitors are armed right before the start, so that their counts cover this playback.
    // More than eight tenths of the song must be heard: over 4800 ms for one of 6000 ms.
    chosen.arm();
    elsewhere.arm();
    engine.playFrom(0);
    // The limit grows with the song: 6000 ms of sound may take up to 16000 ms.
    QTRY_VERIFY_WITH_TIMEOUT(engine.hasEnded(), expectedMs + 10000);
    QCOMPARE(engine.positionMs(), engine.durationMs());
    // The whole song reached the chosen sink and nothing the other one.
    QVERIFY2(chosen.soundMs() > expectedMs * 8 / 10, qPrintable(QString::number(chosen.soundMs())));
    QCOMPARE(elsewhere.soundMs(), 0);

    // An ended song starts again from the top.
    engine.playFrom(0);
    // The end has to be forgotten as soon as playFrom returns, with no turn of the event loop in
    // between.
    QVERIFY(!engine.hasEnded());
    QTRY_VERIFY_WITH_TIMEOUT(engine.positionMs() > 100, 5000);
    engine.dispose();
    QCOMPARE(engine.positionMs(), 0);
    QCOMPARE(engine.durationMs(), 0);
}

void PcmAudioEngineTest::seekPauseAndPosition()
{
    PcmAudioEngine engine(Clock::system(), tv());
    QCOMPARE(openNow(engine, fixture(QStringLiteral("audio/tone-stereo-44k.mp3"))), std::nullopt);

    engine.playFrom(3000);
    // Read straight after the start: the position already stands at the place asked for, before
    // the stream has had time to run.
    QVERIFY(engine.positionMs() >= 2950 && engine.positionMs() <= 3050);
    QTRY_VERIFY_WITH_TIMEOUT(engine.positionMs() > 3300, 5000);
    // Well short of the 6000 ms end, so the position has moved on through the song and has not
    // jumped to its end.
    QVERIFY(engine.positionMs() < 5900);

    engine.pause();
    const qint64 pausedAt = engine.positionMs();
    QTest::qWait(400); // nothing signals "still paused"
    // The 60 ms leave room for a late timing update; a song that went on playing would be about
    // 400 ms further.
    QVERIFY2(qAbs(engine.positionMs() - pausedAt) < 60, qPrintable(QString::number(engine.positionMs() - pausedAt)));
    QVERIFY(!engine.hasEnded());

    engine.resume();
    QTRY_VERIFY_WITH_TIMEOUT(engine.positionMs() > pausedAt + 150, 5000);

    // Back while playing: the position follows the decoder's seek.
    engine.playFrom(500);
    // The position was past 3450 ms, so it has to drop at once. The next line then waits for it to
    // climb past the same 700 ms, which shows that the song runs on from there.
    QVERIFY(engine.positionMs() < 700);
    QTRY_VERIFY_WITH_TIMEOUT(engine.positionMs() > 700, 5000);

    // Once the stream runs, the position keeps time with the clock, within the sound server's
    // timing updates.
    QTRY_VERIFY_WITH_TIMEOUT(engine.positionMs() > 1500, 5000);
    QElapsedTimer wall;
    const qint64 from = engine.positionMs();
    wall.start();
    QTest::qWait(1500);
    const qint64 advanced = engine.positionMs() - from;
    // Compared with the measured time and not with 1500, since qWait can return late. An advance
    // of 1400 ms in 1510 ms passes with a difference of 110.
    QVERIFY2(qAbs(advanced - wall.elapsed()) < 300, qPrintable(QString::number(advanced)));

    engine.stop();
    QVERIFY(!engine.hasEnded());
    engine.resume(); // stopped is not paused: nothing starts
    QTest::qWait(100);
    const qint64 stoppedAt = engine.positionMs();
    QTest::qWait(200);
    // The two readings must be equal, with no leeway: a stopped engine's position does not move at
    // all.
    QCOMPARE(engine.positionMs(), stoppedAt);
}

void PcmAudioEngineTest::movesToAnotherOutputWhilePlaying()
{
    SinkMonitor headsetMonitor(m_headset->name());
    QVERIFY(headsetMonitor.start());
    PcmAudioEngine engine(Clock::system(), tv());
    QCOMPARE(openNow(engine, fixture(QStringLiteral("audio/tone-stereo-44k.mp3"))), std::nullopt);
    engine.playFrom(1000);
    QTRY_VERIFY_WITH_TIMEOUT(engine.positionMs() > 1500, 5000);

    headsetMonitor.arm();
    const qint64 before = engine.positionMs();
    // The move succeeds while the song plays, and the position right after it stays within 100 ms,
    // so the song neither starts over nor skips.
    QVERIFY(engine.setDevice(headset()));
    QVERIFY(qAbs(engine.positionMs() - before) < 100);
    QTRY_VERIFY_WITH_TIMEOUT(headsetMonitor.soundMs() > 300, 5000);

    // Paused, a move stays paused at the same place.
    engine.pause();
    const qint64 pausedAt = engine.positionMs();
    // What the headset played before the pause reaches its monitor a little later: heard out first.
    QTRY_VERIFY_WITH_TIMEOUT(headsetMonitor.quietForMs() >= 200, 3000);
    QVERIFY(engine.setDevice(tv()));
    // Armed only after the headset has fallen quiet and the song has left it, so any sound counted
    // from here would come from a stream still playing there.
    headsetMonitor.arm();
    QTest::qWait(300);
    QVERIFY(qAbs(engine.positionMs() - pausedAt) < 60);
    QCOMPARE(headsetMonitor.soundMs(), 0);

    // A device that is gone cannot take the song.
    QVERIFY(!engine.setDevice(QAudioDevice()));
    // The refused move must not make the engine report an end when it is started again.
    engine.playFrom(0);
    QVERIFY(!engine.hasEnded());
}

void PcmAudioEngineTest::badFilesFailOrEndEarly_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("failure"); // empty: it opens and ends early
    QFile good(fixture(QStringLiteral("audio/tone-stereo-44k.mp3")));
    QVERIFY(good.open(QIODevice::ReadOnly));
    const QByteArray song = good.readAll();
    QFile damaged(fixture(QStringLiteral("audio/damaged.mp3")));
    QVERIFY(damaged.open(QIODevice::ReadOnly));

    QTest::newRow("damaged fixture") << damaged.readAll() << QStringLiteral("Couldn’t decode the song");
    QTest::newRow("not audio") << QByteArray(20000, 'x') << QStringLiteral("Couldn’t decode the song");
    QTest::newRow("empty") << QByteArray() << QStringLiteral("Couldn’t decode the song");
    // This word stands for a file that does not exist: the test sees it and writes nothing, so the
    // open itself fails and not the decoding.
    QTest::newRow("missing") << QByteArray("missing") << QStringLiteral("Couldn’t open the song");
    // Only the first third of the bytes is kept. The beginning is intact, so the open succeeds and
    // the song ends early.
    QTest::newRow("truncated") << song.left(song.size() / 3) << QString();
    QByteArray holed = song;
    // Overwrites the bytes from a third to a half with a fixed pattern, the same on every run: in
    // a file of 6000 bytes, 2000 to 2999. The start stays whole, so the song opens and the decoder
    // meets the damage while playing.
    for (qsizetype i = holed.size() / 3; i < holed.size() / 2; ++i)
        holed[i] = char(i * 7);
    QTest::newRow("garbage in the middle") << holed << QString();
}

void PcmAudioEngineTest::badFilesFailOrEndEarly()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, failure);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("song.mp3"));
    if (content != "missing") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        // Closing writes out what is still buffered, so the engine finds the whole content.
        file.close();
    }

    PcmAudioEngine engine(Clock::system(), tv());
    // A good song first: a failed open leaves nothing of it behind.
    QCOMPARE(openNow(engine, fixture(QStringLiteral("audio/tone-stereo-44k.mp3"))), std::nullopt);
    // The next open then comes while a song is sounding, which is when something of the old song
    // could stay behind.
    engine.playFrom(2000);
    QTRY_VERIFY_WITH_TIMEOUT(engine.positionMs() > 2100, 5000);
    const std::optional<QString> result = openNow(engine, path);
    if (!failure.isEmpty()) {
        QCOMPARE(result, std::optional<QString>(failure));
        QVERIFY(!engine.isOpen());
        QCOMPARE(engine.positionMs(), 0);
        QCOMPARE(engine.durationMs(), 0);
        // With nothing open, a start is ignored: it neither counts as ended nor moves the
        // position.
        engine.playFrom(0);
        QVERIFY(!engine.hasEnded());
        QCOMPARE(engine.positionMs(), 0);
        // The engine still plays a good song afterwards.
        QCOMPARE(openNow(engine, fixture(QStringLiteral("audio/tone-mono-48k.mp3"))), std::nullopt);
        return;
    }
    QCOMPARE(result, std::nullopt);
    engine.playFrom(0);
    // Bad data after a good start still has to lead to an end, or a player waiting for it would
    // stay on this song.
    QTRY_VERIFY_WITH_TIMEOUT(engine.hasEnded(), 15000);
}

void PcmAudioEngineTest::idleEngineDoesNothing()
{
    PcmAudioEngine engine(Clock::system(), tv());
    // Commands before any open leave no trace: the 1000 is not kept as a position either.
    engine.playFrom(1000);
    engine.pause();
    engine.resume();
    engine.stop();
    QCOMPARE(engine.positionMs(), 0);
    QCOMPARE(engine.durationMs(), 0);
    QVERIFY(!engine.hasEnded());

    // No device: the song opens nowhere.
    PcmAudioEngine nowhere(Clock::system(), QAudioDevice());
    // The file is good and only the device is missing, so the message speaks of the output and not
    // of the song.
    QCOMPARE(openNow(nowhere, fixture(QStringLiteral("audio/tone-mono-48k.mp3"))),
             std::optional<QString>(QStringLiteral("Couldn’t open the sound output")));
    nowhere.playFrom(0);
    QVERIFY(!nowhere.hasEnded());
    QCOMPARE(nowhere.positionMs(), 0);
}

void PcmAudioEngineTest::volumeIsClampedAndKept()
{
    PcmAudioEngine engine(Clock::system(), tv());
    QCOMPARE(engine.volume(), 0.8);
    engine.setVolume(1.3);
    QCOMPARE(engine.volume(), 1.0);
    engine.setVolume(-0.2);
    // QCOMPARE on doubles allows a relative difference only, so nothing but an exact zero passes
    // here.
    QCOMPARE(engine.volume(), 0.0);
    engine.setVolume(0.5);
    QCOMPARE(openNow(engine, fixture(QStringLiteral("audio/tone-mono-48k.mp3"))), std::nullopt);
    // A volume set before any song is open survives the open.
    QCOMPARE(engine.volume(), 0.5);
}

void PcmAudioEngineTest::failedOpenIsTriedOnceMoreAfterAPause()
{
    // This clock moves only when the test advances it, so the delay before the second attempt can
    // be checked to the millisecond.
    ManualClock clock;
    PcmAudioEngine engine(clock, tv());
    const QString path = fixture(QStringLiteral("audio/damaged.mp3"));
    auto probe = startOpen(engine, path);
    // The first attempt fails on the worker, then the engine waits for its second on the clock
    // (beside the load limit of the attempt that is about to start).
    const qint64 start = clock.nowMs();
    // A pending timer alone is not enough, because the load limit may be waiting on the clock too;
    // the next one due has to be the retry's. An open that has already finished also ends the
    // wait, and then fails on the line below.
    QVERIFY(QTest::qWaitFor([&] {
        return probe->done || (clock.pendingTimers() > 0 && clock.nextDueMs() == start + PcmAudioEngine::OpenRetryDelayMs);
    }, 10000));
    QVERIFY(!probe->done);
    // One millisecond short of the delay nothing may happen; the 50 ms of real time give a second
    // attempt begun too early the chance to finish.
    clock.advance(PcmAudioEngine::OpenRetryDelayMs - 1);
    QTest::qWait(50);
    QVERIFY(!probe->done);
    clock.advance(1);
    QVERIFY(QTest::qWaitFor([&] { return probe->done; }, 10000));
    QVERIFY(probe->error);
    QCOMPARE(probe->error->filePath(), path);
    QCOMPARE(probe->error->cause(), AudioOpenError::Cause::File);
    QVERIFY(!engine.isOpen());
    engine.playFrom(0);
    QVERIFY(!engine.hasEnded());

    // An output that cannot take the song is no fault of the file: no second attempt.
    PcmAudioEngine nowhere(clock, QAudioDevice());
    // The clock is not advanced for this one, so a second attempt would wait on it for ever and
    // the wait below would fail.
    auto unheard = startOpen(nowhere, fixture(QStringLiteral("audio/tone-mono-48k.mp3")));
    QVERIFY(QTest::qWaitFor([&] { return unheard->done; }, 10000));
    QVERIFY(unheard->error);
    QCOMPARE(unheard->error->cause(), AudioOpenError::Cause::Output);
}

void PcmAudioEngineTest::secondOpenReplacesTheFirstSong()
{
    SinkMonitor chosen(m_tv->name());
    QVERIFY(chosen.start());
    PcmAudioEngine engine(Clock::system(), tv());
    QCOMPARE(openNow(engine, fixture(QStringLiteral("audio/tone-stereo-44k.mp3"))), std::nullopt);
    engine.playFrom(0);
    QTRY_VERIFY_WITH_TIMEOUT(engine.positionMs() > 200, 5000);
    // Two opens at once: the later one holds the engine, the earlier one gives up. The earlier
    // one reads a pipe, whose opening waits for a writer, so it is surely still reading when the
    // later one starts.
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QByteArray pipePath = QFile::encodeName(scratch.filePath(QStringLiteral("slow.mp3")));
    QCOMPARE(::mkfifo(pipePath.constData(), 0600), 0);
    auto overtaken = startOpen(engine, QFile::decodeName(pipePath));
    QVERIFY(!overtaken->done);
    QCOMPARE(openNow(engine, fixture(QStringLiteral("audio/tone-mono-48k.mp3"))), std::nullopt);
    QVERIFY(!overtaken->done);
    // Now the earlier reader gets its writer, and at once the end of the file.
    const int writer = ::open(pipePath.constData(), O_WRONLY);
    // Opening a pipe for writing waits until a reader has it open. It is closed without a write,
    // so the reader gets no bytes, just the end of the file.
    QVERIFY(writer >= 0);
    ::close(writer);
    QVERIFY(QTest::qWaitFor([&] { return overtaken->done; }, 10000));
    QVERIFY(overtaken->error);
    // The earlier open finishes last, and its failure must not touch the song that replaced it:
    // the position is still 0 and the length still that of the 1500 ms song, not of the 6000 ms
    // one.
    QCOMPARE(engine.positionMs(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(engine.isLengthExact(), 5000);
    QVERIFY2(qAbs(engine.durationMs() - 1500) < 100, qPrintable(QString::number(engine.durationMs())));
    QVERIFY(!engine.hasEnded());
    chosen.arm();
    engine.playFrom(0);
    QTRY_VERIFY_WITH_TIMEOUT(engine.hasEnded(), 10000);
    QVERIFY(chosen.soundMs() > 1000);
}

void PcmAudioEngineTest::songStartsBeforeItsLengthIsExact()
{
    SinkMonitor chosen(m_tv->name());
    QVERIFY(chosen.start());
    // The exact length arrives only when the test says so.
    auto length = std::make_shared<PendingResult<qint64>>();
    int scans = 0;
    // The third argument supplies the exact length, here held back until the test settles it.
    // scans is captured by reference and declared before the engine, so it outlives it.
    PcmAudioEngine engine(Clock::system(), tv(), [length, &scans](QString) -> QCoro::Task<qint64> {
        ++scans;
        co_return co_await length->wait();
    });
    QCOMPARE(openNow(engine, fixture(QStringLiteral("audio/tone-stereo-44k.mp3"))), std::nullopt);
    QCOMPARE(scans, 1);
    QVERIFY(!engine.isLengthExact());
    // The estimate from the file's size and bit rate.
    QVERIFY2(qAbs(engine.durationMs() - 6000) < 300, qPrintable(QString::number(engine.durationMs())));
    chosen.arm();
    engine.playFrom(0);
    QTRY_VERIFY_WITH_TIMEOUT(chosen.soundMs() > 300, 5000);
    QVERIFY(engine.positionMs() > 0);
    // More than 300 ms have been heard by now, so playback does not wait for the exact length.
    QVERIFY(!engine.isLengthExact());

    length->settle(6012);
    // Settling takes effect at once: the new length is read without a turn of the event loop.
    QVERIFY(engine.isLengthExact());
    QCOMPARE(engine.durationMs(), 6012);

    // A scan that finds nothing leaves the estimate; one for an earlier song is dropped.
    auto stale = std::make_shared<PendingResult<qint64>>();
    PcmAudioEngine other(Clock::system(), tv(), [stale](QString) -> QCoro::Task<qint64> { co_return co_await stale->wait(); });
    QCOMPARE(openNow(other, fixture(QStringLiteral("audio/tone-stereo-44k.mp3"))), std::nullopt);
    const qint64 estimate = other.durationMs();
    other.dispose();
    // Settled after dispose, so the 1234 belongs to a song that is no longer open, and the length
    // stays 0.
    stale->settle(1234);
    QCOMPARE(other.durationMs(), 0);
    QVERIFY(estimate > 0);
}

void PcmAudioEngineTest::pausedAtItsEndHasNotEnded()
{
    PcmAudioEngine engine(Clock::system(), tv());
    QCOMPARE(openNow(engine, fixture(QStringLiteral("audio/tone-mono-48k.mp3"))), std::nullopt);
    engine.playFrom(0);
    QTRY_VERIFY_WITH_TIMEOUT(engine.hasEnded(), 10000);
    engine.pause();
    // Pausing takes the end back and resuming restores it, both at once. Whoever watches hasEnded
    // sees no end while the song is paused.
    QVERIFY(!engine.hasEnded());
    engine.resume();
    QVERIFY(engine.hasEnded());

    // A pause right after a start (a seek while paused) lets nothing sound, and resumes there.
    SinkMonitor chosen(m_tv->name());
    QVERIFY(chosen.start());
    // The engine goes from an ended song straight to a new one, with no dispose or stop between.
    QCOMPARE(openNow(engine, fixture(QStringLiteral("audio/tone-stereo-44k.mp3"))), std::nullopt);
    chosen.arm();
    engine.playFrom(3000);
    // Follows the start with no turn of the event loop, so the pause has to catch the stream
    // before any sound leaves it.
    engine.pause();
    QTest::qWait(400); // nothing signals "still silent"
    QCOMPARE(chosen.soundMs(), 0);
    QVERIFY(qAbs(engine.positionMs() - 3000) < 60);
    engine.resume();
    QTRY_VERIFY_WITH_TIMEOUT(chosen.soundMs() > 200, 5000);
    QVERIFY(engine.positionMs() >= 3000);
}

QTEST_GUILESS_MAIN(PcmAudioEngineTest)
#include "pcm_audio_engine_test.moc"
