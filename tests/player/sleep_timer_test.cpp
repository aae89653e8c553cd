#include "player/fade/volume_fader.h"
#include "player/player.h"
#include "player/sleep/sleep_timer.h"
#include "player/upcoming_model.h"
#include "support/playback/player_rig.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

using Rig = PlayerRig;

constexpr qint64 Minute = 60 * 1000;

} // namespace

class SleepTimerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Whole seconds left divided by 60, rounded up; the last minute shows 1 until it fires.
    void minutesLeft_data()
    {
        QTest::addColumn<qint64>("elapsedMs");
        QTest::addColumn<int>("minutes");
        QTest::newRow("899 s left") << qint64(1000) << 15;
        QTest::newRow("841 s left") << qint64(59000) << 15;
        QTest::newRow("840 s left") << qint64(60000) << 14;
        QTest::newRow("60 s left") << qint64(840000) << 1;
        QTest::newRow("0.4 s left") << qint64(899600) << 1;
    }

    void minutesLeft()
    {
        QFETCH(qint64, elapsedMs);
        QFETCH(int, minutes);
        Rig rig;
        rig.engine->setDefaultDuration(3600 * 1000);
        rig.start(Rig::song("a", "audius", 3600), Rig::songs({"a"}), 0);
        SleepTimer &timer = *rig.player->sleepTimer();
        timer.setSleepTimer(15 * Minute);
        QCOMPARE(timer.sleepMinutesLeft(), 15);
        rig.clock.advance(elapsedMs);
        QCOMPARE(timer.sleepMinutesLeft(), minutes);
        QCOMPARE(timer.sleepMinutesLeftValue().toInt(), minutes);
        QCOMPARE(rig.player->state(), PlayState::Playing);
    }

    // At the time the music fades out and pauses, the timer clears itself; a song change before
    // does not stop it.
    void firesAtItsTimeAcrossSongChanges()
    {
        Rig rig;
        rig.start(Rig::song("a"), Rig::songs({"a", "b"}), 0);
        SleepTimer &timer = *rig.player->sleepTimer();
        QSignalSpy changed(&timer, &SleepTimer::changed);
        timer.setSleepTimer(Minute);
        QVERIFY(timer.isActive());
        QCOMPARE(changed.count(), 1);
        rig.clock.advance(30000);
        rig.player->next();
        rig.clock.advance(Player::StartCheckMs);
        QCOMPARE(rig.current(), QStringLiteral("b"));
        rig.clock.advance(Minute - 30000 - Player::StartCheckMs - SleepTimer::TickMs);
        QCOMPARE(rig.player->state(), PlayState::Playing);
        rig.clock.advance(SleepTimer::TickMs);
        QCOMPARE(rig.player->state(), PlayState::Paused);
        QVERIFY(!timer.isActive());
        QCOMPARE(timer.sleepTimerRemaining(), std::nullopt);
        rig.clock.advance(VolumeFader::PauseFadeMs);
        QVERIFY(!rig.engine->isPlaying());
        QCOMPARE(rig.current(), QStringLiteral("b"));

        // Fired once: later playback is left alone.
        rig.player->togglePlay();
        rig.clock.advance(2 * Minute);
        QCOMPARE(rig.player->state(), PlayState::Playing);
    }

    // Turned off or replaced, an earlier choice never pauses later playback.
    void cancelledAndChanged()
    {
        Rig rig;
        rig.engine->setDefaultDuration(3600 * 1000);
        rig.start(Rig::song("a", "audius", 3600), Rig::songs({"a"}), 0);
        SleepTimer &timer = *rig.player->sleepTimer();
        timer.setSleepTimer(Minute);
        rig.clock.advance(30000);
        timer.setSleepTimer();
        QVERIFY(!timer.isActive());
        QCOMPARE(timer.sleepMinutesLeftValue(), QVariant());
        rig.clock.advance(5 * Minute);
        QCOMPARE(rig.player->state(), PlayState::Playing);

        timer.setSleepTimer(30 * Minute);
        rig.clock.advance(Minute);
        timer.setSleepTimer(15 * Minute);
        QCOMPARE(timer.sleepMinutesLeft(), 15);
        rig.clock.advance(15 * Minute - SleepTimer::TickMs);
        QCOMPARE(rig.player->state(), PlayState::Playing);
        rig.clock.advance(SleepTimer::TickMs);
        QCOMPARE(rig.player->state(), PlayState::Paused);
        rig.player->togglePlay();
        rig.clock.advance(20 * Minute);
        QCOMPARE(rig.player->state(), PlayState::Playing);
    }

    // The end of the song pauses just before it ends, or, when no tick came within the margin,
    // at the end itself; the next song does not start either way.
    void firesAtTheEndOfTheSong_data()
    {
        QTest::addColumn<qint64>("setAfterMs");
        QTest::addColumn<bool>("ended");
        QTest::newRow("a tick within 700 ms of the end") << qint64(10200) << false;
        QTest::newRow("the song ends between two ticks") << qint64(10000) << true;
    }

    void firesAtTheEndOfTheSong()
    {
        QFETCH(qint64, setAfterMs);
        QFETCH(bool, ended);
        Rig rig;
        rig.engine->setDefaultDuration(60000);
        rig.start(Rig::song("a", "audius", 60), Rig::songs({"a", "b"}), 0);
        SleepTimer &timer = *rig.player->sleepTimer();
        rig.clock.advance(setAfterMs);
        timer.setSleepTimer(0, true);
        QVERIFY(timer.sleepAtSongEnd());
        QCOMPARE(timer.sleepSongId(), QStringLiteral("a"));
        QCOMPARE(timer.sleepTimerRemaining(), std::nullopt);
        rig.clock.advance(48000);
        QCOMPARE(rig.player->state(), PlayState::Playing);
        rig.clock.advance(3000);
        QCOMPARE(rig.player->state(), PlayState::Paused);
        QCOMPARE(rig.current(), QStringLiteral("a"));
        QVERIFY(!timer.isActive());
        rig.clock.advance(5000);
        QVERIFY(!rig.engine->isPlaying() || ended);
        QCOMPARE(rig.current(), QStringLiteral("a"));
        QCOMPARE(rig.engine->openCount(), 1);
        const bool endReported = std::any_of(rig.listens.cbegin(), rig.listens.cend(), [](const ListenEvent &l) { return l.end; });
        QCOMPARE(endReported, ended);
    }

    // Paused: nothing fires until the song plays again near its end, unless another song starts;
    // the next tick then clears the timer and pauses that song if it already plays.
    void endOfSongWhilePaused()
    {
        Rig rig;
        rig.engine->setDefaultDuration(60000);
        const QList<Track> queue{Rig::song("a", "audius", 60), Rig::song("b", "audius", 60)};
        rig.start(queue.at(0), queue, 0);
        rig.player->togglePlay();
        rig.clock.advance(VolumeFader::PauseFadeMs);
        SleepTimer &timer = *rig.player->sleepTimer();
        timer.setSleepTimer(0, true);
        rig.clock.advance(10 * Minute);
        QVERIFY(timer.isActive());
        QCOMPARE(rig.player->state(), PlayState::Paused);

        rig.start(queue.at(1), std::nullopt, 1);
        rig.clock.advance(SleepTimer::TickMs);
        QVERIFY(!timer.isActive());
        QCOMPARE(rig.player->state(), PlayState::Paused);
        QCOMPARE(rig.current(), QStringLiteral("b"));
    }

    // Without a song the end-of-song choice cannot be set; a timer firing while paused only
    // clears itself.
    void offWithoutASongAndWhilePaused()
    {
        Rig rig;
        SleepTimer &timer = *rig.player->sleepTimer();
        timer.setSleepTimer(0, true);
        QVERIFY(!timer.isActive());
        QVERIFY(!timer.sleepAtSongEnd());

        rig.start(Rig::song("a"), Rig::songs({"a"}), 0);
        rig.player->togglePlay();
        rig.clock.advance(VolumeFader::PauseFadeMs);
        timer.setSleepTimer(Minute);
        rig.clock.advance(Minute);
        QVERIFY(!timer.isActive());
        QCOMPARE(rig.player->state(), PlayState::Paused);
        rig.player->togglePlay();
        rig.clock.advance(Minute);
        QCOMPARE(rig.player->state(), PlayState::Playing);
    }

    // The player bar reaches the timer, the queue and the transport through the Player.
    void theScreensReachItThroughThePlayer()
    {
        Rig rig;
        rig.start(Rig::song("a"), Rig::songs({"a", "b"}), 0);
        QQmlEngine engine;
        engine.rootContext()->setContextProperty(QStringLiteral("player"), rig.player.get());
        engine.rootContext()->setContextProperty(QStringLiteral("queued"), QVariant::fromValue(Rig::song("q")));
        QQmlComponent component(&engine);
        component.setData("import QtQml\n"
                          "QtObject {\n"
                          "    property var minutes: player.sleepTimer.sleepMinutesLeft\n"
                          "    property bool active: player.sleepTimer.active\n"
                          "    property bool atSongEnd: player.sleepTimer.sleepAtSongEnd\n"
                          "    property int upcoming: player.upcoming.count\n"
                          "    function sleepIn(minutes) { player.sleepTimer.setSleepTimer(minutes * 60000, false) }\n"
                          "    function sleepAtEnd() { player.sleepTimer.setSleepTimer(0, true) }\n"
                          "    function off() { player.sleepTimer.setSleepTimer() }\n"
                          "    function edit() { player.addToQueue(queued);\n"
                          "                      player.moveUpcoming(1, 0); player.seek(2000); player.toggleMute() }\n"
                          "}\n",
                          QUrl());
        std::unique_ptr<QObject> view(component.create());
        QVERIFY2(view, qPrintable(component.errorString()));
        QVERIFY(view->property("minutes").isNull());
        QVERIFY(QMetaObject::invokeMethod(view.get(), "sleepIn", Q_ARG(QVariant, 30)));
        QCOMPARE(view->property("minutes").toInt(), 30);
        QVERIFY(view->property("active").toBool());
        QVERIFY(QMetaObject::invokeMethod(view.get(), "sleepAtEnd"));
        QVERIFY(view->property("atSongEnd").toBool());
        QVERIFY(view->property("minutes").isNull());
        QVERIFY(QMetaObject::invokeMethod(view.get(), "off"));
        QVERIFY(!view->property("active").toBool());

        rig.player->appendRadioTracks({Rig::song("r1")});
        QCOMPARE(view->property("upcoming").toInt(), 2);
        const UpcomingModel &upNext = *rig.player->upcomingModel();
        QVERIFY(upNext.data(upNext.index(1), UpcomingModel::AutoAddedRole).toBool());
        QVERIFY(QMetaObject::invokeMethod(view.get(), "edit"));
        QCOMPARE(rig.queueIds(), QStringList({"a", "q", "b", "r1"}));
        QCOMPARE(view->property("upcoming").toInt(), 3);
        QCOMPARE(rig.player->positionMs(), 2000);
        QCOMPARE(rig.player->volume(), 0.0);
    }
};

QTEST_GUILESS_MAIN(SleepTimerTest)
#include "sleep_timer_test.moc"
