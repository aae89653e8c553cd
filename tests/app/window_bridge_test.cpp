#include "channel/binary_messenger.h"
#include "channel/method_channel.h"
#include "app/bridge/bridge_player.h"
#include "app/bridge/photo_pick_error.h"
#include "app/bridge/window_bridge.h"
#include "support/task_probe.h"

#include <QSignalSpy>
#include <QTest>

using MethodCodec::Reply;

Q_DECLARE_METATYPE(MethodCodec::Reply)

namespace {

// TaskProbe holds values; a task without one gives true when it ran to its end.
QCoro::Task<bool> ranToEnd(QCoro::Task<> task)
{
    co_await task;
    co_return true;
}

// A player whose state the test sets, recording what the media buttons asked of it.
class ScriptedPlayer : public BridgePlayer
{
public:
    bool track = true;
    State current = State::Playing;
    QString songTitle = QStringLiteral("Song");
    QString songArtist = QStringLiteral("Artist");
    QString small = QStringLiteral("https://img.example/s.jpg");
    QString large = QStringLiteral("https://img.example/l.jpg");
    QStringList steps;

    bool hasCurrentTrack() const override { return track; }
    State state() const override { return current; }
    QString title() const override { return track ? songTitle : QString(); }
    QString artist() const override { return track ? songArtist : QString(); }
    QString artwork() const override { return track ? small : QString(); }
    QString artworkLarge() const override { return track ? large : QString(); }
    void play() override { steps << QStringLiteral("play"); }
    void pause() override { steps << QStringLiteral("pause"); }
    void next() override { steps << QStringLiteral("next"); }
    void previous() override { steps << QStringLiteral("previous"); }
};

} // namespace

// The app's bridge against a scripted host on a real pair of messenger endpoints.
class WindowBridgeTest : public QObject
{
    Q_OBJECT

    struct Harness {
        MessengerEndpoint appEnd;
        MessengerEndpoint hostEnd;
        MethodChannel appChannel{appEnd, WindowChannelName};
        std::unique_ptr<MethodChannel> host = std::make_unique<MethodChannel>(hostEnd, WindowChannelName);
        WindowBridge bridge{appChannel};
        QList<MethodCodec::MethodCall> calls;
        // The host's answer per method; a method without one is not implemented.
        QHash<QString, Reply> answers;

        Harness()
        {
            MessengerEndpoint::connectPair(appEnd, hostEnd);
            host->setMethodCallHandler([this](const MethodCodec::MethodCall &call, const MethodResult &result) {
                calls.append(call);
                result.reply(answers.value(call.method, Reply::notImplemented()));
            });
        }

        Reply callApp(const QString &method, const QVariant &argument)
        {
            std::optional<Reply> reply;
            host->invokeMethod(method, argument, [&](const Reply &r) { reply = r; });
            return reply.value_or(Reply::error(QStringLiteral("none"), QString()));
        }

        QStringList methods() const
        {
            QStringList names;
            for (const auto &call : calls)
                names << call.method;
            return names;
        }
    };

private Q_SLOTS:
    void initAsksTheHostAndFollowsItsChanges()
    {
        Harness harness;
        harness.answers.insert(QStringLiteral("isFullscreen"), Reply::success(true));
        QSignalSpy changed(&harness.bridge, &WindowBridge::fullscreenChanged);
        auto probe = startProbe(ranToEnd(harness.bridge.init()));
        QVERIFY(probe->done);
        QVERIFY(harness.bridge.fullscreen());

        QCOMPARE(harness.callApp(QStringLiteral("fullscreenChanged"), false).kind, Reply::Kind::Success);
        QVERIFY(!harness.bridge.fullscreen());
        harness.callApp(QStringLiteral("fullscreenChanged"), true);
        QVERIFY(harness.bridge.fullscreen());
        // Anything but the value true means a normal window.
        harness.callApp(QStringLiteral("fullscreenChanged"), QStringLiteral("true"));
        QVERIFY(!harness.bridge.fullscreen());
        QCOMPARE(changed.size(), 4);

        // Unknown host calls are answered empty and change nothing.
        const Reply reply = harness.callApp(QStringLiteral("somethingElse"), 1);
        QCOMPARE(reply.kind, Reply::Kind::Success);
        QVERIFY(!reply.result.isValid());
    }

    void withoutAHostWindowCommandsDoNothing()
    {
        Harness harness;
        harness.host.reset(); // no handler on the channel at all
        auto init = startProbe(ranToEnd(harness.bridge.init()));
        QVERIFY(init->done && !init->error);
        QVERIFY(!harness.bridge.fullscreen());
        auto toggle = startProbe(ranToEnd(harness.bridge.toggleFullscreen()));
        QVERIFY(toggle->done && !toggle->error);
        QVERIFY(!harness.bridge.fullscreen());
        harness.bridge.minimizeWindow();
        harness.bridge.closeWindow();
        harness.bridge.startWindowDrag();
    }

    void toggleStoresTheHostsAnswerAndKeepsTheFlagOnFailure()
    {
        Harness harness;
        harness.answers.insert(QStringLiteral("toggleFullscreen"), Reply::success(true));
        startProbe(ranToEnd(harness.bridge.toggleFullscreen()));
        QVERIFY(harness.bridge.fullscreen());
        harness.answers.insert(QStringLiteral("toggleFullscreen"), Reply::error(QStringLiteral("x"), QStringLiteral("no")));
        startProbe(ranToEnd(harness.bridge.toggleFullscreen()));
        QVERIFY(harness.bridge.fullscreen());

        harness.answers.insert(QStringLiteral("minimize"), Reply::success());
        harness.answers.insert(QStringLiteral("close"), Reply::success());
        harness.answers.insert(QStringLiteral("startDrag"), Reply::success());
        harness.calls.clear();
        harness.bridge.minimizeWindow();
        harness.bridge.startWindowDrag();
        harness.bridge.closeWindow();
        QCOMPARE(harness.methods(), (QStringList{QStringLiteral("minimize"), QStringLiteral("startDrag"), QStringLiteral("close")}));
    }

    void nowPlayingIsSentOncePerVisibleChange()
    {
        Harness harness;
        harness.answers.insert(QStringLiteral("media"), Reply::success());
        ScriptedPlayer player;
        player.current = BridgePlayer::State::Loading;
        harness.bridge.connectPlayer(&player, [] { return false; });

        harness.bridge.publishNowPlaying();
        QCOMPARE(harness.calls.size(), 1);
        const QVariantMap record = harness.calls[0].arguments.toMap();
        QCOMPARE(record.keys(), (QStringList{"art", "artist", "playing", "song", "title"}));
        QCOMPARE(record.value("song"), QVariant(true));
        QCOMPARE(record.value("playing"), QVariant(true));
        QCOMPARE(record.value("title"), QVariant("Song"));
        QCOMPARE(record.value("artist"), QVariant("Artist"));
        QCOMPARE(record.value("art"), QVariant("https://img.example/l.jpg"));
        QCOMPARE(harness.bridge.lastNowPlaying(), QStringLiteral("true|true|Song|Artist|https://img.example/l.jpg"));

        // The same record again, and loading turning into playing, send nothing.
        harness.bridge.publishNowPlaying();
        player.current = BridgePlayer::State::Playing;
        harness.bridge.publishNowPlaying();
        QCOMPARE(harness.calls.size(), 1);

        player.current = BridgePlayer::State::Paused;
        harness.bridge.publishNowPlaying();
        QCOMPARE(harness.calls.size(), 2);
        QCOMPARE(harness.calls[1].arguments.toMap().value("playing"), QVariant(false));

        // Without a large picture the small one is shown.
        player.large.clear();
        harness.bridge.publishNowPlaying();
        QCOMPARE(harness.calls.size(), 3);
        QCOMPARE(harness.calls[2].arguments.toMap().value("art"), QVariant("https://img.example/s.jpg"));

        // No track: no song and three empty texts.
        player.track = false;
        player.current = BridgePlayer::State::Idle;
        harness.bridge.publishNowPlaying();
        QCOMPARE(harness.calls.size(), 4);
        const QVariantMap empty = harness.calls[3].arguments.toMap();
        QCOMPARE(empty.value("song"), QVariant(false));
        QCOMPARE(empty.value("playing"), QVariant(false));
        QCOMPARE(empty.value("title"), QVariant(QString()));
        QCOMPARE(empty.value("artist"), QVariant(QString()));
        QCOMPARE(empty.value("art"), QVariant(QString()));
    }

    void aFailedMediaCallIsNotRepeated()
    {
        Harness harness; // "media" not implemented by this host
        auto first = startProbe(ranToEnd(harness.bridge.sendNowPlaying(true, false, "A", "B", "")));
        QVERIFY(first->done && !first->error);
        startProbe(ranToEnd(harness.bridge.sendNowPlaying(true, false, "A", "B", "")));
        QCOMPARE(harness.calls.size(), 1);
        startProbe(ranToEnd(harness.bridge.sendNowPlaying(true, true, "A", "B", "")));
        QCOMPARE(harness.calls.size(), 2);
    }

    void mediaButtons_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("track");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("steps");
        const int playing = int(BridgePlayer::State::Playing);
        const int loading = int(BridgePlayer::State::Loading);
        const int paused = int(BridgePlayer::State::Paused);
        const int idle = int(BridgePlayer::State::Idle);
        QTest::newRow("play while paused") << paused << true << "play" << QStringList{"play"};
        QTest::newRow("play while playing") << playing << true << "play" << QStringList{};
        QTest::newRow("play without a track") << idle << false << "play" << QStringList{};
        QTest::newRow("pause while loading") << loading << true << "pause" << QStringList{"pause"};
        QTest::newRow("pause while paused") << paused << true << "pause" << QStringList{};
        QTest::newRow("stop pauses") << playing << true << "stop" << QStringList{"pause"};
        QTest::newRow("stop while paused") << paused << true << "stop" << QStringList{};
        QTest::newRow("next while paused") << paused << true << "next" << QStringList{"next"};
        QTest::newRow("previous while idle") << idle << false << "previous" << QStringList{"previous"};
        QTest::newRow("unknown") << playing << true << "rewind" << QStringList{};
    }

    void mediaButtons()
    {
        QFETCH(int, state);
        QFETCH(bool, track);
        QFETCH(QString, button);
        QFETCH(QStringList, steps);
        Harness harness;
        startProbe(ranToEnd(harness.bridge.init()));
        ScriptedPlayer player;
        player.current = BridgePlayer::State(state);
        player.track = track;
        harness.bridge.connectPlayer(&player, [] { return false; });
        QCOMPARE(harness.callApp(QStringLiteral("mediaButton"), button).kind, Reply::Kind::Success);
        QCOMPARE(player.steps, steps);
    }

    void mediaButtonsAreIgnoredWhileBlocked()
    {
        Harness harness;
        startProbe(ranToEnd(harness.bridge.init()));
        ScriptedPlayer player;
        bool locked = true;
        harness.bridge.connectPlayer(&player, [&locked] { return locked; });
        for (const char *button : {"play", "pause", "stop", "next", "previous"})
            harness.callApp(QStringLiteral("mediaButton"), QString::fromLatin1(button));
        QVERIFY(player.steps.isEmpty());
        locked = false;
        harness.callApp(QStringLiteral("mediaButton"), QStringLiteral("next"));
        QCOMPARE(player.steps, QStringList{"next"});
    }

    void mediaButtonsBeforeAPlayerAreDropped()
    {
        Harness harness;
        startProbe(ranToEnd(harness.bridge.init()));
        QCOMPARE(harness.callApp(QStringLiteral("mediaButton"), QStringLiteral("play")).kind, Reply::Kind::Success);
    }

    void pickCover_data()
    {
        QTest::addColumn<bool>("implemented");
        QTest::addColumn<Reply>("answer");
        QTest::addColumn<QVariant>("expected"); // bytes, null (cancelled) or the error's text
        QTest::newRow("bytes") << true << Reply::success(QByteArray("\xff\xd8jpeg")) << QVariant(QByteArray("\xff\xd8jpeg"));
        QTest::newRow("cancelled") << true << Reply::success() << QVariant();
        QTest::newRow("host error") << true << Reply::error("cover", "That picture is empty.") << QVariant("That picture is empty.");
        QTest::newRow("host error without text") << true << Reply::error("cover", "") << QVariant("Couldn\u2019t use that photo.");
        QTest::newRow("not bytes") << true << Reply::success(QStringLiteral("x")) << QVariant("Couldn\u2019t use that photo.");
        QTest::newRow("no host") << false << Reply::success() << QVariant("Choosing a photo only works in the Tallowen app.");
    }

    void pickCover()
    {
        QFETCH(bool, implemented);
        QFETCH(Reply, answer);
        QFETCH(QVariant, expected);
        Harness harness;
        if (implemented)
            harness.answers.insert(QStringLiteral("pickCover"), answer);
        auto probe = startProbe(harness.bridge.pickCover(QStringLiteral("Choose your profile picture")));
        QVERIFY(probe->done);
        QCOMPARE(harness.calls.size(), 1);
        QCOMPARE(harness.calls[0].arguments, QVariant(QStringLiteral("Choose your profile picture")));
        if (expected.typeId() == QMetaType::QString) {
            const auto error = probe->errorAs<PhotoPickError>();
            QVERIFY(error);
            QCOMPARE(error->sentence(), expected.toString());
        } else if (expected.isValid()) {
            QVERIFY(!probe->error);
            QCOMPARE(probe->value->value(), expected.toByteArray());
        } else {
            QVERIFY(!probe->error);
            QVERIFY(!probe->value->has_value());
        }
    }

    void pickCoverWithoutATitleSendsNull()
    {
        Harness harness;
        harness.answers.insert(QStringLiteral("pickCover"), Reply::success());
        startProbe(harness.bridge.pickCover());
        QCOMPARE(harness.calls.size(), 1);
        QVERIFY(!harness.calls[0].arguments.isValid());
    }
};


QTEST_GUILESS_MAIN(WindowBridgeTest)
#include "window_bridge_test.moc"
