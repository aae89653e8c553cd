// The song effects' schedule and placement, on a manual clock and a scripted random source.

#include "support/manual_clock.h"
#include "ui/kit/motion/animation_clock.h"
#include "ui/nowplaying/song_effects_schedule.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <deque>
#include <memory>

namespace {

using Kind = SongEffectsSchedule::Kind;

// Hands out the scripted numbers in order, then 0.5.
struct ScriptedRandom
{
    // Shared with the functions source() hands out, so numbers pushed after the schedule was built
    // still reach it.
    std::shared_ptr<std::deque<double>> values = std::make_shared<std::deque<double>>();
    SongEffectsSchedule::RandomSource source() const
    {
        // Captures the pointer by value: the returned function keeps the numbers alive even if the
        // ScriptedRandom goes first.
        return [values = values] {
            if (values->empty())
                return 0.5;
            const double value = values->front();
            values->pop_front();
            return value;
        };
    }
    // Appends behind whatever is left. A script with one number too many or too few shifts the
    // meaning of all later draws.
    void push(std::initializer_list<double> next) { values->insert(values->end(), next); }
};

// A schedule ready to run on its own clocks and script, with a size and enabled but without a
// song. Enabling it in this state uses up no number, so a script begins with the draws that
// setSongId() makes: the kind, then the first wait.
struct Layer
{
    explicit Layer(std::initializer_list<double> script)
    {
        random.push(script);
        schedule = std::make_unique<SongEffectsSchedule>(clock, animationClock, random.source());
        schedule->setLayerSize(QSizeF(1360, 860));
        schedule->setEnabled(true);
    }

    // The clocks stand before the schedule because it is built with them and has to be destroyed
    // before they are.
    ManualClock clock;
    AnimationClock animationClock{clock};
    ScriptedRandom random;
    std::unique_ptr<SongEffectsSchedule> schedule;
};

} // namespace

// Each test builds its own Layer, so neither time nor leftover numbers pass from one test to the
// next.
class SongEffectsScheduleTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void eachSongDrawsItsKindAndAFirstBurst_data()
    {
        QTest::addColumn<double>("kindDraw");
        QTest::addColumn<double>("waitDraw");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("waitMs");
        // The first wait is 1200 ms plus the draw times 1000: 0.0 gives 1200 and 0.5 gives 1700.
        QTest::newRow("needles, soonest") << 0.0 << 0.0 << QStringLiteral("SongFxKind.needles") << qint64(1200);
        QTest::newRow("needles, later") << 0.49 << 0.5 << QStringLiteral("SongFxKind.needles") << qint64(1700);
        // A kind draw of exactly 0.5 already belongs to blooms. The wait comes to 2199.5 ms and is
        // expected as 2200, so it is rounded and not cut off.
        QTest::newRow("blooms, latest") << 0.5 << 0.9995 << QStringLiteral("SongFxKind.blooms") << qint64(2200);
    }

    void eachSongDrawsItsKindAndAFirstBurst()
    {
        QFETCH(double, kindDraw);
        QFETCH(double, waitDraw);
        QFETCH(QString, kind);
        QFETCH(qint64, waitMs);
        Layer layer({});
        layer.random.push({kindDraw, waitDraw});
        layer.schedule->setSongId(QStringLiteral("song"));
        QCOMPARE(layer.schedule->kindName(), kind);
        QCOMPARE(layer.schedule->pendingWaitMs(), waitMs);
    }

    void aBloomsBurstPlaysOutAndTheClockStopsAfterIt()
    {
        // blooms; first burst after 1.2 s; five centre scores, three blooms, their radii; the next wait.
        Layer layer({0.9, 0.0});
        layer.schedule->setSongId(QStringLiteral("song"));
        // The fifth score, 0.5, is the highest of the centres; 0.9 makes it three blooms; 0.0, 0.5
        // and 1.0 set their radii; 0.25 sets the next wait.
        layer.random.push({0.1, 0.2, 0.3, 0.4, 0.5, 0.9, 0.0, 0.5, 1.0, 0.25});
        layer.clock.advance(1199);
        QVERIFY(layer.schedule->effects().isEmpty());
        layer.clock.advance(1);
        const QList<SongEffectsSchedule::Effect> blooms = layer.schedule->effects();
        QCOMPARE(blooms.size(), 3);
        QVERIFY(layer.schedule->clockRunning());
        for (int m = 0; m < 3; ++m) {
            QCOMPARE(blooms.at(m).kind, Kind::Blooms);
            // The blooms start 0.18 s apart, at 0, 0.18 and 0.36 s on the layer's own time.
            QVERIFY(qAbs(blooms.at(m).start - 0.18 * m) < 1e-9);
            QCOMPARE(blooms.at(m).life, 3.4);
        }
        // Without keep-out rectangles the random part ranks the centres: (w/2, h) scored highest.
        QCOMPARE(blooms.at(0).centre, QPointF(680, 860));
        // A draw of 0.0 gives 860 x 0.3 = 258; the next bloom's 0.5 gives 860 x 0.38 = 326.8.
        QCOMPARE(blooms.at(0).radius, 860 * 0.3);
        QCOMPARE(blooms.at(1).radius, 860 * (0.3 + 0.16 * 0.5));
        // blooms come back every 3.6 to 5.2 s: here 3.6 + 1.6 x 0.25.
        QCOMPARE(layer.schedule->pendingWaitMs(), qint64(4000));

        // Pausing: no further bursts; the live ones end on their own and the clock stops.
        layer.schedule->setEnabled(false);
        QVERIFY(!layer.schedule->timerPending());
        // At 3.0 s even the first bloom, which lives 3.4 s, is still there.
        layer.clock.advance(3000);
        QCOMPARE(layer.schedule->effects().size(), 3);
        // At 4.0 s the last bloom is over too: it started at 0.36 s and ended at 3.76 s, the lower
        // bound for the resting time below.
        layer.clock.advance(1000);
        QVERIFY(layer.schedule->effects().isEmpty());
        QVERIFY(!layer.schedule->clockRunning());
        // With nothing left to draw the schedule also gives up its place on the animation clock.
        QCOMPARE(layer.animationClock.listenerCount(), 0);
        const double rested = layer.schedule->time();
        QVERIFY(rested >= 3.76);
        layer.clock.advance(5000);
        QCOMPARE(layer.schedule->time(), rested);

        // Enabled again: a first burst, on the layer's clock from where it rested.
        layer.random.push({0.0});
        // The song and its kind are kept, so only the wait is drawn: 0.0 gives the shortest, 1200
        // ms.
        layer.schedule->setEnabled(true);
        QCOMPARE(layer.schedule->pendingWaitMs(), qint64(1200));
        layer.clock.advance(1200);
        QVERIFY(!layer.schedule->effects().isEmpty());
        // The manual clock has moved on by 6.2 s, yet the burst starts at the rested time, because
        // the layer's own time stood still without effects.
        QVERIFY(qAbs(layer.schedule->effects().first().start - rested) < 1e-9);
    }

    void needlesAvoidTheContentOrStayAway()
    {
        // needles; a first burst after 1.2 s.
        Layer layer({0.0, 0.0});
        // Reaches from -1000 to 4000 in both directions, far beyond the 1360 x 860 layer on all
        // sides.
        layer.schedule->setKeepOut({QRectF(-1000, -1000, 5000, 5000)});
        layer.schedule->setSongId(QStringLiteral("song"));
        layer.clock.advance(1200);
        // Every arc is covered: no needles, but the schedule goes on (9.4 to 10.8 s).
        QVERIFY(layer.schedule->effects().isEmpty());
        QVERIFY(layer.schedule->timerPending());
        // The script is used up, so the wait is drawn with 0.5: 9.4 + 1.4 x 0.5 = 10.1 s.
        QCOMPARE(layer.schedule->pendingWaitMs(), qint64(10100));
        QVERIFY(!layer.schedule->clockRunning());

        // Without rectangles 3 or 4 needles, each 0.35 s after the one before, living 7.5 to 9 s.
        layer.schedule->setKeepOut({});
        // The one number above zero, 0.9, is what raises the count from three needles to four; the
        // zeros give the shortest life, 7.5 s.
        layer.random.push({0, 0, 0, 0, 0, 0, 0, 0, 0, 0.9, 0, 0, 0, 0, 0, 0, 0, 0});
        layer.clock.advance(10100);
        const QList<SongEffectsSchedule::Effect> needles = layer.schedule->effects();
        QCOMPARE(needles.size(), 4);
        for (int m = 0; m < 4; ++m) {
            QCOMPARE(needles.at(m).kind, Kind::Needles);
            // Measured from the first needle, since the burst does not have to begin at zero on
            // the layer's time.
            QVERIFY(qAbs(needles.at(m).start - needles.at(0).start - 0.35 * m) < 1e-9);
            QCOMPARE(needles.at(m).life, 7.5);
            QVERIFY(qAbs(needles.at(m).endAngle - needles.at(m).startAngle) <= M_PI);
        }
    }

    void anArcBulgesAwayFromTheCentreTheShortWay()
    {
        const QSizeF size(1360, 860);
        // The chord along the bottom edge: the centre of its circle lies below the layer.
        const SongEffectsSchedule::Effect arc = SongEffectsSchedule::arcThrough({-120, 774}, {1480, 756.8}, size);
        QVERIFY(arc.centre.y() > 860);
        const double chord = std::hypot(1600, 17.2);
        // The circle's centre lies 0.9 chord lengths from the chord's midpoint (680, 765.4). The
        // chord is about 1600.1 long, so that is about 1440.1.
        QVERIFY(qAbs(std::hypot(arc.centre.x() - 680, arc.centre.y() - 765.4) - 0.9 * chord) < 1e-6);
        QVERIFY(qAbs(arc.endAngle - arc.startAngle) <= M_PI);
        // The end point has to lie on the circle, which ties the radius, about 1647.4 here, to the
        // centre checked before.
        QVERIFY(qAbs(std::hypot(1480 - arc.centre.x(), 756.8 - arc.centre.y()) - arc.radius) < 1e-6);
    }

    void noBurstWhileTheUserIsAwayOrTheLayerHasNoArea()
    {
        Layer layer({0.9, 0.0});
        layer.schedule->setUserActive(false);
        layer.schedule->setSongId(QStringLiteral("song"));
        layer.clock.advance(1200);
        QVERIFY(layer.schedule->effects().isEmpty());
        // The burst that came due is left out, but the next one is already scheduled, so the
        // effects return without a new song.
        QVERIFY(layer.schedule->timerPending());

        layer.schedule->setUserActive(true);
        layer.schedule->setLayerSize(QSizeF(0, 0));
        // The wait was drawn while the user was away, so the test asks for it instead of assuming
        // a length.
        layer.clock.advance(layer.schedule->pendingWaitMs());
        QVERIFY(layer.schedule->effects().isEmpty());
        QVERIFY(!layer.schedule->clockRunning());
        QVERIFY(layer.schedule->timerPending());
    }

    void aNewSongClearsTheEffectsAndStartsOver()
    {
        Layer layer({0.9, 0.0});
        layer.schedule->setSongId(QStringLiteral("first"));
        layer.clock.advance(1200);
        QVERIFY(!layer.schedule->effects().isEmpty());
        // Created after the first song, so it counts only the change from blooms to needles.
        QSignalSpy kind(layer.schedule.get(), &SongEffectsSchedule::kindChanged);
        layer.random.push({0.1, 0.6});
        layer.schedule->setSongId(QStringLiteral("second"));
        // Gone without any step of the clock: the old song's effects are dropped and do not play
        // out.
        QVERIFY(layer.schedule->effects().isEmpty());
        QCOMPARE(kind.count(), 1);
        QCOMPARE(layer.schedule->kindName(), QStringLiteral("SongFxKind.needles"));
        // The second number of the new script: 1200 + 0.6 x 1000 = 1800 ms. The wait left over
        // from the first song is replaced.
        QCOMPARE(layer.schedule->pendingWaitMs(), qint64(1800));
    }
};

QTEST_GUILESS_MAIN(SongEffectsScheduleTest)
#include "song_effects_schedule_test.moc"
