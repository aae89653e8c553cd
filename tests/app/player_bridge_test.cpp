#include "channel/binary_messenger.h"
#include "channel/method_channel.h"
#include "support/manual_clock.h"
#include "app/bridge/player_bridge_adapter.h"
#include "app/bridge/window_bridge.h"
#include "player/player.h"
#include "support/records/test_records.h"

#include "support/playback/fake_audio_engine.h"
#include "support/playback/fake_song_files.h"

#include <QTest>

using MethodCodec::Reply;

namespace {

Track song(const QString &id)
{
    Track track = testSong(id, {.artist = QStringLiteral("Artist ") + id, .seconds = 180});
    track.artwork = QStringLiteral("https://img.example/") + id + QStringLiteral(".jpg");
    return track;
}

} // namespace

// The real Player behind the window bridge, with a scripted host on the other end of the channel.
class PlayerBridgeTest : public QObject
{
    Q_OBJECT

    struct Rig {
        ManualClock clock;
        FakeAudioEngine *engine = nullptr;
        std::unique_ptr<Player> player;
        MessengerEndpoint appEnd;
        MessengerEndpoint hostEnd;
        MethodChannel appChannel{appEnd, WindowChannelName};
        MethodChannel host{hostEnd, WindowChannelName};
        WindowBridge bridge{appChannel};
        bool locked = false;
        std::unique_ptr<PlayerBridgeAdapter> adapter;
        QList<QVariantMap> media;
        QCoro::Task<> started;

        Rig()
        {
            auto fakeEngine = std::make_unique<FakeAudioEngine>(clock);
            engine = fakeEngine.get();
            player = std::make_unique<Player>(clock, std::move(fakeEngine), std::make_unique<FakeSongFiles>(), 0.8, std::nullopt);
            MessengerEndpoint::connectPair(appEnd, hostEnd);
            host.setMethodCallHandler([this](const MethodCodec::MethodCall &call, const MethodResult &result) {
                if (call.method == QLatin1String("media"))
                    media.append(call.arguments.toMap());
                result.success();
            });
            started = bridge.init();
            adapter = std::make_unique<PlayerBridgeAdapter>(*player, bridge, [this] { return locked; });
        }

        void press(const QString &button)
        {
            host.invokeMethod(QStringLiteral("mediaButton"), button);
        }
    };

private Q_SLOTS:
    void nowPlayingFollowsThePlayer()
    {
        Rig rig;
        rig.player->play(song("1"), QList<Track>{song("1"), song("2")}, 0);
        rig.clock.advance(2000);
        QTRY_VERIFY(!rig.media.isEmpty());
        const QVariantMap last = rig.media.last();
        QCOMPARE(last.value(QStringLiteral("song")).toBool(), true);
        QCOMPARE(last.value(QStringLiteral("playing")).toBool(), true);
        QCOMPARE(last.value(QStringLiteral("title")).toString(), QStringLiteral("Song 1"));
        QCOMPARE(last.value(QStringLiteral("artist")).toString(), QStringLiteral("Artist 1"));
        QCOMPARE(last.value(QStringLiteral("art")).toString(), QStringLiteral("https://img.example/1.jpg"));
    }

    void mediaButtonsDriveThePlayerUnlessBlocked()
    {
        Rig rig;
        rig.player->play(song("1"), QList<Track>{song("1"), song("2")}, 0);
        rig.clock.advance(2000);
        QCOMPARE(rig.player->state(), PlayState::Playing);

        rig.press(QStringLiteral("pause"));
        QTRY_COMPARE(rig.player->state(), PlayState::Paused);
        QTRY_VERIFY(!rig.media.isEmpty() && !rig.media.last().value(QStringLiteral("playing")).toBool());

        rig.locked = true;
        rig.press(QStringLiteral("play"));
        rig.clock.advance(500);
        QTest::qWait(20);
        QCOMPARE(rig.player->state(), PlayState::Paused);

        rig.locked = false;
        rig.press(QStringLiteral("play"));
        QTRY_COMPARE(rig.player->state(), PlayState::Playing);
        rig.press(QStringLiteral("next"));
        rig.clock.advance(2000);
        QTRY_COMPARE(rig.player->currentTrackId(), QStringLiteral("2"));
    }
};

QTEST_GUILESS_MAIN(PlayerBridgeTest)
#include "player_bridge_test.moc"
