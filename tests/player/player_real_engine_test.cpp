#include "core/records/listen_event.h"
#include "core/time/clock.h"
#include "player/engine/switching_audio_engine.h"
#include "player/player.h"
#include "player/song_file_source.h"

#include <QTest>

#include <algorithm>

namespace {

QString fixture(const QString &name)
{
    return QStringLiteral(TALLOWEN_TEST_DATA_DIR) + QLatin1Char('/') + name;
}

// Every song is the 6 s stereo tone.
class ToneFiles final : public SongFileSource
{
public:
    QCoro::Task<QString> songFile(Track, bool) override { co_return fixture(QStringLiteral("audio/tone-stereo-44k.mp3")); }
};

} // namespace

// The Player on the real engine and the desktop's sound server (its default output, a null sink here).
class PlayerRealEngineTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fadesSeekAndTheEndOnTheSoundServer()
    {
        Player player(Clock::system(), std::make_unique<SwitchingAudioEngine>(Clock::system()), std::make_unique<ToneFiles>(),
                      0.8, std::nullopt);
        QList<ListenEvent> listens;
        player.setListenHandler([&listens](const Track &track, qint64 ms, bool end, const QDateTime &at) {
            listens.append(ListenEvent{track, at, ms, end});
        });
        PcmAudioEngine &engine = dynamic_cast<SwitchingAudioEngine &>(player.engine()).pcm();
        Track tone;
        tone.id = QStringLiteral("tone");
        tone.title = QStringLiteral("Tone");
        tone.artist = QStringLiteral("Test");
        tone.duration = 6;
        player.play(tone, QList<Track>({tone}), 0);
        QVERIFY(QTest::qWaitFor([&] { return player.state() == PlayState::Playing; }, 20000));
        QVERIFY(QTest::qWaitFor([&] { return player.positionMs() > 300; }, 10000));

        // The pause fades out first, then the engine stops and holds the full level again.
        player.togglePlay();
        QCOMPARE(player.state(), PlayState::Paused);
        QVERIFY(QTest::qWaitFor([&] { return engine.volume() < 0.8; }, 2000));
        QVERIFY(QTest::qWaitFor([&] { return engine.volume() == 0.8; }, 5000));
        const qint64 pausedAt = engine.positionMs();
        QTest::qWait(400);
        QCOMPARE(engine.positionMs(), pausedAt);

        // The resume fades in from silence and the song moves on.
        player.togglePlay();
        QCOMPARE(engine.volume(), 0.0);
        QVERIFY(QTest::qWaitFor([&] { return engine.volume() == 0.8 && engine.positionMs() > pausedAt + 100; }, 5000));

        // Near the end, then the end: one ended listen of what was heard, paused on the last song.
        const qint64 heardBeforeSeek = engine.positionMs();
        player.seek(player.durationMs() - 700);
        // Generous: on a loaded machine the sound server can stall a stream for seconds, which
        // brings the stall recovery in before the end.
        QVERIFY(QTest::qWaitFor([&] { return player.state() == PlayState::Paused; }, 30000));
        // A report at half the song may come first; the listen ends once, with what was heard.
        const int ended = int(std::count_if(listens.cbegin(), listens.cend(), [](const ListenEvent &l) { return l.end; }));
        QCOMPARE(ended, 1);
        QVERIFY(listens.last().end);
        QVERIFY2(listens.last().ms <= heardBeforeSeek + 700 + 300, qPrintable(QString::number(listens.last().ms)));
        QCOMPARE(player.currentTrackId(), QStringLiteral("tone"));
    }
};

QTEST_GUILESS_MAIN(PlayerRealEngineTest)
#include "player_real_engine_test.moc"
