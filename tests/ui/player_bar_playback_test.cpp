// The real app in this process (start-up, the store, the Player on its local engine and the song
// cache, the root view) against the fake Audius service. The song is heard on the PulseAudio null
// sink the test session sets up; pause and seek are done by clicking the player bar.

#include "account/security/security_state.h"
#include "app/startup/app_composition.h"
#include "app/startup/app_runtime.h"
#include "app/store/app_store.h"
#include "platform/audio/audio_engine.h"
#include "player/player.h"
#include "services/audius/audius_client.h"
#include "support/fakes/audius/fake_audius.h"
#include "support/fakes/lrclib/fake_lrclib.h"
#include "support/temp_app_data.h"
#include "support/quick_items.h"
#include "ui/shell/app_view_contexts.h"

#include <QCoroTask>
#include <QFile>
#include <QProcess>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <boost/json/serialize.hpp>

#include <memory>

Q_IMPORT_QML_PLUGIN(Tallowen_CorePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_KitPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_NowPlayingPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_ReleasePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_BrowsePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_TrendingPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_ListeningPlugin)

namespace {

const char SinkName[] = "tallowen_speakers";

// The largest sample (16-bit, absolute) heard on the null sink's monitor in about half a second.
int loudestSampleOnTheSink()
{
    QProcess recorder;
    recorder.start(QStringLiteral("parec"), {QStringLiteral("--raw"), QStringLiteral("--format=s16le"),
                                             QStringLiteral("--channels=1"), QStringLiteral("--rate=22050"),
                                             QStringLiteral("--latency-msec=50"),
                                             QStringLiteral("-d"), QString::fromLatin1(SinkName) + QStringLiteral(".monitor")});
    if (!recorder.waitForStarted(5000))
        return -1;
    QByteArray samples;
    // 0.5 s of mono 16-bit at 22.05 kHz.
    const bool enough = QTest::qWaitFor([&] {
        samples += recorder.readAllStandardOutput();
        return samples.size() >= 22050;
    }, 3000);
    recorder.kill();
    recorder.waitForFinished(5000);
    if (!enough)
        return -1;
    int loudest = 0;
    for (qsizetype i = 0; i + 1 < samples.size(); i += 2) {
        const qint16 sample = qint16(quint8(samples[i]) | (quint8(samples[i + 1]) << 8));
        loudest = std::max(loudest, std::abs(int(sample)));
    }
    return loudest;
}

bool pulseAudioAnswers()
{
    QProcess info;
    info.start(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sinks")});
    return info.waitForFinished(5000) && info.exitCode() == 0 && info.readAllStandardOutput().contains(SinkName);
}

// Thirty seconds of tone: the six-second fixture five times over. MP3 frames simply follow one
// another, so only the leading ID3 tag of each later copy is left out.
QByteArray longTone()
{
    QFile file(QStringLiteral(TALLOWEN_TEST_DATA_DIR "/audio/tone-stereo-44k.mp3"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray tone = file.readAll();
    qsizetype framesStart = 0;
    if (tone.startsWith("ID3") && tone.size() > 10) {
        const auto byte = [&](int i) { return qsizetype(quint8(tone[i]) & 0x7F); };
        framesStart = 10 + ((byte(6) << 21) | (byte(7) << 14) | (byte(8) << 7) | byte(9));
    }
    QByteArray song = tone;
    for (int i = 1; i < 5; ++i)
        song += tone.mid(framesStart);
    return song;
}

// Listens up to `tries` times for a sample above (or, for silence, at most) the level.
int listenFor(bool loud, int level, int tries = 12)
{
    int heard = -1;
    for (int i = 0; i < tries; ++i) {
        heard = loudestSampleOnTheSink();
        if (heard >= 0 && (loud ? heard > level : heard <= level))
            break;
    }
    return heard;
}

void click(QQuickWindow &window, QQuickItem *item, QPointF at = QPointF(-1, -1))
{
    if (at.x() < 0)
        at = QPointF(item->width() / 2, item->height() / 2);
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, item->mapToScene(at).toPoint());
}

} // namespace

class PlayerBarPlaybackTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aSongSoundsAndIsPausedAndSeekedFromTheBar()
    {
        if (!pulseAudioAnswers())
            QSKIP("needs the test session's PulseAudio null sink (scripts/test)");
        TempAppData appData;
        boost::json::object settings;
        settings["welcomed"] = true;
        settings["user_email"] = "mira@gmail.com";
        settings["legal_version"] = 1;
        settings["seen_version"] = "1.1.2";
        settings["volume"] = 1.0;
        QVERIFY(appData.writeFile(QStringLiteral("Tallowen/settings.json"), QByteArray::fromStdString(boost::json::serialize(settings))));
        FakeAudius audius;
        audius.exportEnvironment();
        // The playing song's lyrics are looked up too.
        FakeLrclib lyrics;
        lyrics.exportEnvironment();
        const QString id = audius.trackIds().first();
        FakeServer::Response song;
        song.body = longTone();
        song.contentType = "audio/mpeg";
        QVERIFY(!song.body.isEmpty());
        audius.server().route("GET", QStringLiteral("/v1/tracks/") + id + QStringLiteral("/stream"), song);

        QQuickWindow window;
        window.resize(1360, 860);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto runtime = std::make_unique<AppRuntime>(&window, QStringList());
        AppViewContexts::installOn(*runtime);
        QSignalSpy loaded(runtime.get(), &AppRuntime::rootViewLoaded);
        QVERIFY(runtime->start());
        QTRY_COMPARE(loaded.count(), 1);
        AppStore *store = runtime->store();
        QVERIFY(QCoro::waitFor(store->securityState().setPassword(QStringLiteral("correct horse battery"))));
        Player *player = runtime->composition()->realPlayer();
        QVERIFY(player);

        QQuickItem *root = window.contentItem();
        QTRY_VERIFY(shownOnScreen(itemNamed(root, QStringLiteral("playerBar"))));
        QQuickItem *title = itemNamed(root, QStringLiteral("barTitle"));
        QCOMPARE(title->property("text").toString(), QStringLiteral("Pick a song to play"));

        // The song starts the way a track row starts it; from then on the bar drives it.
        const Track track = AudiusClient::parseAudiusTrack(audius.trackObject(id));
        auto playing = player->play(track);
        QTRY_VERIFY_WITH_TIMEOUT(player->state() == PlayState::Playing, 20000);
        QTRY_COMPARE(title->property("text").toString(), track.title);
        QTRY_VERIFY_WITH_TIMEOUT(player->durationMs() > 0, 10000);
        const int heard = listenFor(true, 500);
        QVERIFY2(heard > 500, qPrintable(QString::number(heard)));

        // Pause from the bar: the sink falls silent.
        QQuickItem *playPause = itemNamed(root, QStringLiteral("playPauseButton"));
        click(window, playPause);
        QTRY_COMPARE_WITH_TIMEOUT(player->state(), PlayState::Paused, 5000);
        const int paused = listenFor(false, 50);
        QVERIFY2(paused >= 0 && paused <= 50, qPrintable(QString::number(paused)));

        // Seek from the bar while paused: a tap at the middle of the track.
        QQuickItem *seekTrack = itemNamed(root, QStringLiteral("seekTrack"));
        const double middle = seekTrack->width() / 2;
        click(window, seekTrack, QPointF(middle, seekTrack->height() / 2));
        const qint64 target = player->positionMs();
        QVERIFY2(qAbs(target - player->durationMs() / 2) <= player->durationMs() / seekTrack->width() + 1,
                 qPrintable(QStringLiteral("%1 of %2").arg(target).arg(player->durationMs())));
        QCOMPARE(player->state(), PlayState::Paused);

        // Play again from the bar: it sounds from the sought position.
        click(window, playPause);
        QTRY_COMPARE_WITH_TIMEOUT(player->state(), PlayState::Playing, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(player->positionMs() >= target, 5000);
        const int resumed = listenFor(true, 500);
        QVERIFY2(resumed > 500, qPrintable(QString::number(resumed)));
        QVERIFY(player->engine().positionMs() >= target - 500);

        player->stopAllOutput();
        runtime.reset();
    }
};

QTEST_MAIN(PlayerBarPlaybackTest)
#include "player_bar_playback_test.moc"
