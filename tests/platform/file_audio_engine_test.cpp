#include "core/time/clock.h"
#include "support/manual_clock.h"
#include "platform/audio/file_audio_engine.h"
#include "platform/audio/audio_open_error.h"
#include "platform/audio/volume_curve.h"

#include <QTest>

#include <exception>
#include <memory>
#include <optional>

namespace {

QString fixture(const QString &name)
{
    return QStringLiteral(TALLOWEN_TEST_DATA_DIR) + QLatin1Char('/') + name;
}

struct OpenProbe {
    bool done = false;
    std::optional<AudioOpenError> error;
};

std::shared_ptr<OpenProbe> startOpen(FileAudioEngine &engine, const QString &path)
{
    auto probe = std::make_shared<OpenProbe>();
    [](FileAudioEngine &engine, QString path, std::shared_ptr<OpenProbe> probe) -> QCoro::Task<void> {
        try {
            auto opening = engine.open(path);
            co_await std::move(opening);
        } catch (const AudioOpenError &e) {
            probe->error.emplace(e);
        }
        probe->done = true;
    }(engine, path, probe);
    return probe;
}

bool openNow(FileAudioEngine &engine, const QString &path)
{
    auto probe = startOpen(engine, path);
    if (!QTest::qWaitFor([&] { return probe->done; }, 20000))
        return false;
    return !probe->error;
}

} // namespace

class FileAudioEngineTest : public QObject
{
    Q_OBJECT
private slots:
    void playsToItsEnd_data();
    void playsToItsEnd();
    void pauseSeekAndPosition();
    void damagedFileFailsAfterTheRetry();
    void missingFileFails();
    void idleEngineDoesNothing();
    void volumeIsClampedAndKept();
    void oneEngineAtATime();
    void secondOpenReplacesTheFirstSong();
};

void FileAudioEngineTest::playsToItsEnd_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<qint64>("expectedMs");
    QTest::newRow("mono 48 kHz") << QStringLiteral("audio/tone-mono-48k.mp3") << qint64(1500);
    QTest::newRow("stereo 44.1 kHz") << QStringLiteral("audio/tone-stereo-44k.mp3") << qint64(6000);
    QTest::newRow("audius fixture") << QStringLiteral("audius/tone-a.mp3") << qint64(-1);
}

void FileAudioEngineTest::playsToItsEnd()
{
    QFETCH(QString, file);
    QFETCH(qint64, expectedMs);
    FileAudioEngine engine(Clock::system());
    QVERIFY(openNow(engine, fixture(file)));
    QVERIFY(engine.isOpen());
    QVERIFY(engine.durationMs() > 0);
    if (expectedMs > 0)
        QVERIFY2(qAbs(engine.durationMs() - expectedMs) < 200, qPrintable(QString::number(engine.durationMs())));
    QVERIFY(!engine.hasEnded());
    engine.playFrom(0);
    QTRY_VERIFY_WITH_TIMEOUT(engine.positionMs() > 0, 10000);
    QVERIFY(!engine.hasEnded());
    QTRY_VERIFY_WITH_TIMEOUT(engine.hasEnded(), 20000);
    QVERIFY(engine.positionMs() >= engine.durationMs() - 400);

    // An ended song starts again from the top.
    engine.playFrom(0);
    QTRY_VERIFY_WITH_TIMEOUT(!engine.hasEnded(), 5000);
    engine.stop();
    QVERIFY(!engine.hasEnded());
    engine.dispose();
}

void FileAudioEngineTest::pauseSeekAndPosition()
{
    FileAudioEngine engine(Clock::system());
    QVERIFY(openNow(engine, fixture(QStringLiteral("audio/tone-stereo-44k.mp3"))));

    engine.playFrom(3000);
    QTRY_VERIFY_WITH_TIMEOUT(engine.positionMs() > 3050, 10000);
    QVERIFY(engine.positionMs() < 5900);

    engine.pause();
    const qint64 pausedAt = engine.positionMs();
    QTest::qWait(400); // nothing signals "still paused"
    QVERIFY2(qAbs(engine.positionMs() - pausedAt) < 100, qPrintable(QString::number(engine.positionMs() - pausedAt)));
    QVERIFY(!engine.hasEnded());

    engine.resume();
    QTRY_VERIFY_WITH_TIMEOUT(engine.positionMs() > pausedAt + 100, 10000);

    // Seeking back while playing.
    engine.playFrom(500);
    QTRY_VERIFY_WITH_TIMEOUT(engine.positionMs() < 2500, 5000);
    QVERIFY(engine.positionMs() >= 400);

    engine.stop();
    QVERIFY(engine.isOpen());
    QVERIFY(!engine.hasEnded());
    engine.dispose();
    QCOMPARE(engine.positionMs(), 0);
    QCOMPARE(engine.durationMs(), 0);
}

void FileAudioEngineTest::damagedFileFailsAfterTheRetry()
{
    ManualClock clock;
    FileAudioEngine engine(clock);
    const QString path = fixture(QStringLiteral("audio/damaged.mp3"));
    auto probe = startOpen(engine, path);
    // The first attempt fails, then the engine waits for its retry on the clock.
    QVERIFY(QTest::qWaitFor([&] { return probe->done || clock.pendingTimers() > 0; }, 20000));
    QVERIFY(!probe->done);
    clock.advance(FileAudioEngine::OpenRetryDelayMs - 1);
    QVERIFY(!probe->done);
    clock.advance(1);
    QVERIFY(QTest::qWaitFor([&] { return probe->done; }, 20000));
    QVERIFY(probe->error);
    QCOMPARE(probe->error->filePath(), path);
    QVERIFY(!probe->error->message().isEmpty());
    QVERIFY(!engine.isOpen());
    QCOMPARE(engine.durationMs(), 0);
    engine.playFrom(0);
    QVERIFY(!engine.hasEnded());

    // The engine still opens a good song afterwards.
    auto good = startOpen(engine, fixture(QStringLiteral("audio/tone-mono-48k.mp3")));
    QVERIFY(QTest::qWaitFor([&] {
        clock.advance(FileAudioEngine::OpenRetryDelayMs);
        return good->done;
    }, 20000));
    QVERIFY(!good->error);
}

void FileAudioEngineTest::missingFileFails()
{
    FileAudioEngine engine(Clock::system());
    auto probe = startOpen(engine, QStringLiteral("/nonexistent/tallowen/song.mp3"));
    QVERIFY(QTest::qWaitFor([&] { return probe->done; }, 20000));
    QVERIFY(probe->error);
    QVERIFY(!engine.isOpen());
}

void FileAudioEngineTest::idleEngineDoesNothing()
{
    FileAudioEngine engine(Clock::system());
    engine.playFrom(1000);
    engine.pause();
    engine.resume();
    engine.stop();
    QCOMPARE(engine.positionMs(), 0);
    QCOMPARE(engine.durationMs(), 0);
    QVERIFY(!engine.hasEnded());
    QVERIFY(!engine.isOpen());
}

void FileAudioEngineTest::volumeIsClampedAndKept()
{
    FileAudioEngine engine(Clock::system());
    QCOMPARE(engine.volume(), 0.8);
    engine.setVolume(1.7);
    QCOMPARE(engine.volume(), 1.0);
    engine.setVolume(-0.2);
    QCOMPARE(engine.volume(), 0.0);
    engine.setVolume(0.35);
    QVERIFY(openNow(engine, fixture(QStringLiteral("audio/tone-mono-48k.mp3"))));
    QCOMPARE(engine.volume(), 0.35);
    // The sound server gets the level through the one volume curve.
    QCOMPARE(engine.outputAmplitude(), double(float(VolumeCurve::amplitude(0.35))));
}

void FileAudioEngineTest::oneEngineAtATime()
{
    FileAudioEngine first(Clock::system());
    FileAudioEngine second(Clock::system());
    QVERIFY(openNow(first, fixture(QStringLiteral("audio/tone-mono-48k.mp3"))));
    auto refused = startOpen(second, fixture(QStringLiteral("audio/tone-mono-48k.mp3")));
    QVERIFY(QTest::qWaitFor([&] { return refused->done; }, 20000));
    QVERIFY(refused->error);
    QVERIFY(first.isOpen());

    first.dispose();
    QVERIFY(openNow(second, fixture(QStringLiteral("audio/tone-mono-48k.mp3"))));
    QVERIFY(second.isOpen());
}

void FileAudioEngineTest::secondOpenReplacesTheFirstSong()
{
    FileAudioEngine engine(Clock::system());
    QVERIFY(openNow(engine, fixture(QStringLiteral("audio/tone-stereo-44k.mp3"))));
    engine.playFrom(0);
    QVERIFY(openNow(engine, fixture(QStringLiteral("audio/tone-mono-48k.mp3"))));
    QVERIFY(qAbs(engine.durationMs() - 1500) < 200);
    QVERIFY(!engine.hasEnded());
    engine.playFrom(0);
    QTRY_VERIFY_WITH_TIMEOUT(engine.hasEnded(), 20000);
}

QTEST_GUILESS_MAIN(FileAudioEngineTest)
#include "file_audio_engine_test.moc"
