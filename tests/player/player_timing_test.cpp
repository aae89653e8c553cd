#include "player/fade/volume_fader.h"
#include "player/player.h"
#include "support/playback/player_rig.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>

namespace {

using Rig = PlayerRig;

bool near(qint64 actual, qint64 expected, qint64 slack = Player::TickMs)
{
    return std::abs(actual - expected) <= slack;
}

QString listenText(const ListenEvent &listen)
{
    return QStringLiteral("%1 %2 %3").arg(listen.track.id).arg(listen.ms).arg(listen.end ? "end" : "-");
}

} // namespace

class PlayerTimingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Pause: the state changes at once, the engine fades 0.8 -> 0 in 20 steps of 16 ms, pauses,
    // and holds the full level again for the next resume.
    void pauseFadesOutThenPauses()
    {
        Rig rig;
        rig.start(Rig::song("a1"), Rig::songs({"a1"}), 0);
        const int mark = rig.callCount();
        rig.player->togglePlay();
        QCOMPARE(rig.player->state(), PlayState::Paused);
        QVERIFY(rig.engine->isPlaying());
        rig.clock.advance(VolumeFader::PauseFadeMs - 1);
        QVERIFY(rig.engine->isPlaying());
        rig.clock.advance(1);
        QVERIFY(!rig.engine->isPlaying());

        const QList<double> levels = rig.levelsSince(mark);
        QCOMPARE(levels.size(), 21);
        for (int step = 1; step <= 20; ++step)
            QVERIFY2(qAbs(levels.at(step - 1) - VolumeFader::levelAt(0.8, 0.0, step, 20)) < 1e-5, qPrintable(QString::number(step)));
        QCOMPARE(levels.at(19), 0.0);
        QCOMPARE(rig.engine->calls().mid(mark).filter("pause").size(), 1);
        QCOMPARE(rig.engine->calls().last(2), QStringList({"pause", "setVolume 0.8"}));
    }

    // Resume: from 0 up to the volume in 16 steps, the engine resumed at level 0.
    void resumeFadesIn()
    {
        Rig rig;
        rig.start(Rig::song("a1"), Rig::songs({"a1"}), 0);
        rig.player->togglePlay();
        rig.clock.advance(1000);
        const int mark = rig.callCount();
        rig.player->togglePlay();
        QCOMPARE(rig.player->state(), PlayState::Playing);
        QCOMPARE(rig.engine->calls().mid(mark), QStringList({"setVolume 0", "resume"}));
        rig.clock.advance(VolumeFader::ResumeFadeMs);
        const QList<double> levels = rig.levelsSince(mark);
        QCOMPARE(levels.size(), 17);
        QCOMPARE(levels.at(8), VolumeFader::levelAt(0.0, 0.8, 8, 16));
        QCOMPARE(levels.last(), 0.8);
        QCOMPARE(rig.engine->level(), 0.8);
    }

    // A pause in the middle of a resume fade stops the fade-in and fades out from where the level
    // is, not from the full volume.
    void pauseDuringResumeFade()
    {
        Rig rig;
        rig.start(Rig::song("a1"), Rig::songs({"a1"}), 0);
        rig.player->togglePlay();
        rig.clock.advance(1000);
        rig.player->togglePlay();
        rig.clock.advance(5 * VolumeFader::StepMs);
        const double reached = rig.engine->level();
        QCOMPARE(reached, VolumeFader::levelAt(0.0, 0.8, 5, 16));
        const int mark = rig.callCount();
        rig.player->togglePlay();
        QCOMPARE(rig.player->state(), PlayState::Paused);
        rig.clock.advance(VolumeFader::PauseFadeMs);

        const QList<double> levels = rig.levelsSince(mark);
        QCOMPARE(levels.size(), 21);
        QVERIFY(std::all_of(levels.cbegin(), levels.cend() - 1, [reached](double level) { return level <= reached; }));
        QVERIFY(std::is_sorted(levels.crbegin() + 1, levels.crend()));
        QVERIFY(!rig.engine->isPlaying());
        QCOMPARE(rig.engine->level(), 0.8);
        // Nothing of the stopped fade-in comes later.
        rig.clock.advance(1000);
        QCOMPARE(rig.levelsSince(mark).size(), 21);
    }

    // A volume change during a fade is kept: the fade-in ends at the new level, a fade-out
    // leaves the paused engine at it.
    void volumeChangeDuringAFadeIsKept()
    {
        Rig rig;
        rig.start(Rig::song("a1"), Rig::songs({"a1"}), 0);
        rig.player->togglePlay();
        rig.clock.advance(10 * VolumeFader::StepMs);
        rig.player->setVolume(0.3);
        rig.clock.advance(VolumeFader::PauseFadeMs);
        QVERIFY(!rig.engine->isPlaying());
        QCOMPARE(rig.engine->level(), 0.3);

        rig.player->togglePlay();
        rig.clock.advance(8 * VolumeFader::StepMs);
        const int mark = rig.callCount();
        rig.player->setVolume(0.6);
        rig.clock.advance(VolumeFader::ResumeFadeMs);
        const QList<double> levels = rig.levelsSince(mark);
        // Only the fade's own steps: the deferred volume update leaves a running fade alone.
        QCOMPARE(levels.size(), 8);
        QVERIFY(std::is_sorted(levels.cbegin(), levels.cend()));
        QCOMPARE(levels.last(), 0.6);
    }

    // The engine gets at most one volume change per 16 ms, always the newest level; every change
    // is announced for the store, which saves a burst once.
    void volumeBurstReachesTheEngineOnce()
    {
        Rig rig;
        rig.start(Rig::song("a1"), Rig::songs({"a1"}), 0);
        QSignalSpy announced(rig.player.get(), &Player::volumeChanged);
        const int mark = rig.callCount();
        rig.player->setVolume(0.1);
        rig.clock.advance(5);
        rig.player->setVolume(0.2);
        rig.player->setVolume(0.35);
        QCOMPARE(rig.levelsSince(mark), QList<double>());
        rig.clock.advance(Player::VolumeApplyDelayMs);
        QCOMPARE(rig.levelsSince(mark), QList<double>({0.35}));
        QCOMPARE(announced.count(), 3);
        rig.clock.advance(1000);
        QCOMPARE(rig.levelsSince(mark).size(), 1);

        // While paused nothing reaches the engine until the resume ramps to it.
        rig.player->togglePlay();
        rig.clock.advance(VolumeFader::PauseFadeMs);
        const int paused = rig.callCount();
        rig.player->setVolume(0.5);
        rig.clock.advance(100);
        QCOMPARE(rig.levelsSince(paused), QList<double>());
        rig.player->togglePlay();
        rig.clock.advance(VolumeFader::ResumeFadeMs);
        QCOMPARE(rig.engine->level(), 0.5);
    }

    void muteRemembersTheLevel()
    {
        Rig rig;
        rig.player->setVolume(0.4);
        rig.player->toggleMute();
        QCOMPARE(rig.player->volume(), 0.0);
        rig.player->toggleMute();
        QCOMPARE(rig.player->volume(), 0.4);
        rig.player->setVolume(0.005);
        rig.player->toggleMute();
        QCOMPARE(rig.player->volume(), 0.0);
        rig.player->toggleMute();
        QCOMPARE(rig.player->volume(), 0.4);

        Player quiet(rig.clock, std::make_unique<FakeAudioEngine>(rig.clock), nullptr, 0.0, std::nullopt);
        quiet.toggleMute();
        QCOMPARE(quiet.volume(), 0.5);
        Player stored(rig.clock, std::make_unique<FakeAudioEngine>(rig.clock), nullptr, 0.0, 0.25);
        stored.toggleMute();
        QCOMPARE(stored.volume(), 0.25);
    }

    // A position frozen 3 s long, well before the end, reopens the file where it froze; a second
    // freeze of the same song ends in the error. A freeze in the last 1.5 s is no stall.
    void stallDetection()
    {
        Rig rig;
        rig.engine->setDefaultDuration(60000);
        rig.start(Rig::song("a1", "audius", 60), Rig::songs({"a1"}), 0);
        rig.clock.advance(10000);
        rig.engine->freezeNow();
        const qint64 frozenAt = rig.engine->positionMs();
        const int mark = rig.callCount();
        rig.clock.advance(2500);
        QCOMPARE(rig.engine->calls().mid(mark), QStringList());
        rig.clock.advance(1000);
        QCOMPARE(rig.engine->calls().mid(mark, 2),
                 QStringList({"open " + FakeSongFiles::pathFor("a1"), QStringLiteral("playFrom %1").arg(frozenAt)}));
        rig.clock.advance(Player::StartCheckMs);
        QCOMPARE(rig.player->state(), PlayState::Playing);
        QCOMPARE(rig.files->requests.size(), 1);
        rig.clock.advance(2000);
        QVERIFY(rig.player->positionMs() > frozenAt + 1000);

        rig.engine->freezeNow();
        rig.clock.advance(4000);
        QCOMPARE(rig.player->state(), PlayState::Error);
        QCOMPARE(rig.player->message(), QStringLiteral("This song couldn’t be played right now."));
        QCOMPARE(rig.engine->openCount(), 2);

        Rig nearEnd;
        nearEnd.engine->setDefaultDuration(20000);
        nearEnd.start(Rig::song("b1", "audius", 20), Rig::songs({"b1"}), 0);
        nearEnd.clock.advance(18800);
        nearEnd.engine->freezeNow();
        nearEnd.clock.advance(10000);
        QCOMPARE(nearEnd.engine->openCount(), 1);
        QCOMPARE(nearEnd.player->state(), PlayState::Playing);
    }

    // A new play during a recovery wins; the recovery ends silently.
    void newerPlayOvertakesARecovery()
    {
        Rig rig;
        rig.engine->setDefaultDuration(60000);
        const QList<Track> queue{Rig::song("a1", "audius", 60), Rig::song("a2", "audius", 60)};
        rig.start(queue.at(0), queue, 0);
        rig.clock.advance(5000);
        rig.files->hold("a1");
        rig.engine->failOpen(FakeSongFiles::pathFor("a1"));
        rig.engine->freezeNow();
        rig.clock.advance(3500);
        // The reopen failed; the fresh download is held.
        QCOMPARE(rig.files->requests.size(), 2);
        QVERIFY(rig.files->requests.last().redownload);
        rig.start(queue.at(1), std::nullopt, 1);
        rig.files->release("a1");
        rig.clock.advance(1000);
        QCOMPARE(rig.current(), QStringLiteral("a2"));
        QCOMPARE(rig.player->state(), PlayState::Playing);
        QCOMPARE(rig.engine->openFile(), FakeSongFiles::pathFor("a2"));
    }

    // ms heard and the end flag: a skip, a song played to its end, a seek-heavy listen and a song
    // whose length nobody knows.
    void listenReports_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<qint64>("slack");
        QTest::newRow("skip after 70 s: at 30 s, at 60 s, then the skip")
            << "skip" << QStringList({"a1 30100 -", "a1 60100 -", "a1 70100 -"}) << qint64(0);
        QTest::newRow("40 s song: at half, then the whole song at its end")
            << "end" << QStringList({"a1 20100 -", "a1 40000 end"}) << qint64(0);
        QTest::newRow("seek to the last 10 s: 20 s heard, not the whole song")
            << "seek" << QStringList({"a1 20000 end"}) << qint64(250);
        QTest::newRow("seek back: both passes count")
            << "rewind" << QStringList({"a1 30100 -", "a1 60100 -", "a1 80000 -"}) << qint64(250);
        QTest::newRow("unknown length: at 30 s, then heard up to its end")
            << "unknown" << QStringList({"a1 30100 -", "a1 49600 end"}) << qint64(250);
    }

    void listenReports()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, expected);
        QFETCH(qint64, slack);
        Rig rig;
        Track first = Rig::song("a1");
        const QString file = FakeSongFiles::pathFor("a1");
        if (kind == "end") {
            first.duration = 40;
            rig.engine->setFileDuration(file, 40000);
        } else if (kind == "unknown") {
            first.duration = 0;
            rig.engine->setFileDuration(file, 50000);
            rig.engine->hideDuration(file);
        }
        rig.start(first, QList<Track>({first, Rig::song("a2")}), 0);
        const QDateTime startedAt = QDateTime::fromMSecsSinceEpoch(rig.clock.nowMs());

        if (kind == "skip") {
            rig.clock.advance(70000);
            rig.player->next();
        } else if (kind == "seek") {
            rig.clock.advance(10000);
            rig.player->seek(170000);
            rig.clock.advance(11000);
        } else if (kind == "rewind") {
            rig.clock.advance(40000);
            rig.player->seek(0);
            rig.clock.advance(40000);
            rig.player->next();
        } else {
            rig.clock.advance(60000);
        }
        rig.clock.advance(Player::StartCheckMs);

        QStringList heard;
        for (const ListenEvent &listen : std::as_const(rig.listens)) {
            if (listen.track.id == "a1")
                heard << listenText(listen);
        }
        QCOMPARE(heard.size(), expected.size());
        for (int i = 0; i < heard.size(); ++i) {
            const QStringList got = heard.at(i).split(' ');
            const QStringList want = expected.at(i).split(' ');
            QVERIFY2(got.at(2) == want.at(2) && near(got.at(1).toLongLong(), want.at(1).toLongLong(), slack),
                     qPrintable(heard.join(", ")));
        }
        // One listen: every report carries its start.
        for (const ListenEvent &listen : std::as_const(rig.listens)) {
            if (listen.track.id == "a1")
                QCOMPARE(listen.at, startedAt);
        }
        // Whichever way the first song went, the next one plays.
        QCOMPARE(rig.current(), QStringLiteral("a2"));
        QCOMPARE(rig.player->state(), PlayState::Playing);
    }

    // Seeking past the end ends the song once: one ended listen, the next song opened once.
    void seekPastTheEndEndsTheSongOnce()
    {
        Rig rig;
        rig.start(Rig::song("a1"), Rig::songs({"a1", "a2", "a3"}), 0);
        rig.clock.advance(5000);
        rig.player->seek(10 * 60 * 1000);
        rig.clock.advance(3000);
        QCOMPARE(rig.current(), QStringLiteral("a2"));
        QCOMPARE(rig.engine->calls().filter("open " + FakeSongFiles::pathFor("a2")).size(), 1);
        QCOMPARE(rig.listens.size(), 1);
        QVERIFY(rig.listens.first().end);
        QVERIFY(near(rig.listens.first().ms, 5000));

        // At the end of the queue the song stays, paused, and starts again from 0.
        rig.start(Rig::song("a3"), std::nullopt, 2);
        rig.player->togglePlay();
        rig.clock.advance(VolumeFader::PauseFadeMs);
        rig.player->seek(200000);
        QCOMPARE(rig.player->state(), PlayState::Paused);
        rig.player->togglePlay();
        rig.clock.advance(1000);
        QCOMPARE(rig.player->state(), PlayState::Paused);
        QCOMPARE(rig.current(), QStringLiteral("a3"));
        const int ended = int(std::count_if(rig.listens.cbegin(), rig.listens.cend(), [](const ListenEvent &l) { return l.end; }));
        QCOMPARE(ended, 2);
        const int mark = rig.callCount();
        rig.player->togglePlay();
        QVERIFY(rig.engine->calls().mid(mark).contains("playFrom 0"));
        QCOMPARE(rig.player->positionMs(), 0);
    }

    // Seeking while paused leaves the song paused at the new position.
    void seekWhilePausedStaysPaused()
    {
        Rig rig;
        rig.start(Rig::song("a1"), Rig::songs({"a1"}), 0);
        rig.player->togglePlay();
        rig.clock.advance(VolumeFader::PauseFadeMs);
        rig.player->seek(90000);
        QCOMPARE(rig.player->positionMs(), 90000);
        rig.clock.advance(2000);
        QVERIFY(!rig.engine->isPlaying());
        QCOMPARE(rig.engine->positionMs(), 90000);
        QCOMPARE(rig.player->state(), PlayState::Paused);
    }
};

QTEST_GUILESS_MAIN(PlayerTimingTest)
#include "player_timing_test.moc"
