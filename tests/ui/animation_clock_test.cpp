/*
 * Checks the clock that ticks all running animations and the loops built on it, with time moved by
 * hand so that every step has an exact expected size. Listeners join and leave an AnimationClock,
 * which keeps a single timer while it has any, runs faster while a smooth one is counted, and
 * passes each listener the seconds since the last tick. LoopAnimation registers itself as such a
 * listener and turns those seconds into a phase from 0 up to, but not including, 1. Nothing here
 * waits on real time.
 */
#include "support/manual_clock.h"
#include "ui/kit/env/kit_context.h"
#include "ui/kit/env/kit_environment.h"
#include "ui/kit/motion/animation_clock.h"
#include "ui/kit/motion/loop_animation.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>

namespace {

// A manual clock whose reading can jump without firing timers: what a stalled event loop or a
// changed wall clock looks like to the animation clock.
class JumpingClock final : public Clock
{
public:
    // Only the reading includes the offset. Timers run on the inner clock, so a jump changes what
    // the time is without making anything due.
    qint64 nowMs() const override { return m_inner.nowMs() + m_offset; }
    TimerId singleShot(qint64 delayMs, QObject *context, std::function<void()> callback) override
    {
        return m_inner.singleShot(delayMs, context, std::move(callback));
    }
    void cancel(TimerId id) override { m_inner.cancel(id); }

    void advance(qint64 ms) { m_inner.advance(ms); }
    void jump(qint64 ms) { m_offset += ms; }
    int pendingTimers() const { return m_inner.pendingTimers(); }

private:
    ManualClock m_inner;
    // The sum of all jumps; negative when the clock has been set back.
    qint64 m_offset = 0;
};

// A listener that notes each step it is given. Several can share one calls list to show the order
// between them, and onTick lets a test change the clock's listeners in the middle of a tick.
struct Recorder final : AnimationClock::Listener
{
    QString name;
    QStringList *calls = nullptr;
    QList<double> steps;
    std::function<void()> onTick;
    // The step arrives in seconds, so a 42 ms tick is recorded as 0.042. Recording comes before
    // onTick, so the call is noted even when the hook removes listeners.
    void animationTick(double dt) override
    {
        steps.append(dt);
        if (calls)
            calls->append(name);
        if (onTick)
            onTick();
    }
};

} // namespace

class AnimationClockTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void retimesFromListenersAndSmoothCount_data()
    {
        // Operations: + add, +s add smooth, - remove, -s remove smooth; x marks the listener that
        // was never added.
        QTest::addColumn<QStringList>("operations");
        QTest::addColumn<qint64>("periodUs"); // 0: stopped
        QTest::addColumn<int>("listeners");
        QTest::addColumn<int>("smoothCount");

        QTest::newRow("idle") << QStringList{} << qint64(0) << 0 << 0;
        // 1,000,000 µs divided by 24 is 41,666.7, and the fraction is dropped.
        QTest::newRow("one listener: 24 a second") << QStringList{"+"} << qint64(41'666) << 1 << 0;
        QTest::newRow("one smooth: 30 a second") << QStringList{"+s"} << qint64(33'333) << 1 << 1;
        // One smooth listener is enough to speed up the clock for everyone on it.
        QTest::newRow("smooth joins a running clock") << QStringList{"+", "+s"} << qint64(33'333) << 2 << 1;
        QTest::newRow("smooth leaves") << QStringList{"+", "+s", "-s"} << qint64(41'666) << 1 << 0;
        QTest::newRow("last leaves") << QStringList{"+", "-"} << qint64(0) << 0 << 0;
        QTest::newRow("removing a stranger changes nothing") << QStringList{"+", "-x"} << qint64(41'666) << 1 << 0;
        // The smooth count is kept apart from the listener list: removing a stranger as smooth
        // takes it from 1 to 0 and slows the clock, though the member stays. Callers must
        // therefore remove with the same flag they added with.
        QTest::newRow("a stranger's smooth removal still counts") << QStringList{"+s", "-xs"} << qint64(41'666) << 1 << 0;
        // Adding twice makes two registrations, and a removal takes away one of them.
        QTest::newRow("the same listener twice") << QStringList{"+", "+", "-"} << qint64(41'666) << 1 << 0;
    }

    void retimesFromListenersAndSmoothCount()
    {
        QFETCH(QStringList, operations);
        QFETCH(qint64, periodUs);
        QFETCH(int, listeners);
        QFETCH(int, smoothCount);

        ManualClock clock;
        AnimationClock animation(clock);
        Recorder member;
        Recorder stranger;
        for (const QString &op : operations) {
            // For example, "-xs" picks the stranger because of the x, counts as smooth because it
            // ends in s, and removes because it doesn't start with a plus.
            Recorder *listener = op.contains(QLatin1Char('x')) ? &stranger : &member;
            const bool smooth = op.endsWith(QLatin1Char('s'));
            if (op.startsWith(QLatin1Char('+')))
                animation.addListener(listener, smooth);
            else
                animation.removeListener(listener, smooth);
        }

        QCOMPARE(animation.periodUs().value_or(0), periodUs);
        QCOMPARE(animation.isTimerActive(), periodUs != 0);
        QCOMPARE(animation.isStopwatchRunning(), periodUs != 0);
        // However often the rate changed on the way, a single timer may be pending; a leftover one
        // would cause extra ticks.
        QCOMPARE(clock.pendingTimers(), periodUs != 0 ? 1 : 0);
        QCOMPARE(animation.listenerCount(), listeners);
        QCOMPARE(animation.smoothCount(), smoothCount);
    }

    void ticksAtTheRateOnAverage()
    {
        ManualClock clock;
        AnimationClock animation(clock);
        Recorder listener;
        animation.addListener(&listener);
        clock.advance(3000);
        // The period is no whole number of milliseconds while the manual clock counts in them. A
        // timer of 42 ms each time would give just 71 ticks, so the rounding must not add up.
        QCOMPARE(listener.steps.size(), 72); // 3 s at 24 a second
        animation.addListener(&listener, true);
        listener.steps.clear();
        clock.advance(3000);
        // 3 s at 30 a second is 90 ticks, and each tick calls the listener once per registration.
        QCOMPARE(listener.steps.size(), 2 * 90); // registered twice, 30 a second
    }

    void stepIsClampedAndMeasuredFromTheLastTick_data()
    {
        QTest::addColumn<qint64>("jumpMs"); // time that passes between two ticks without timers firing
        QTest::addColumn<double>("step");

        // The regular step is 42 ms and the jump is added to it: 42 + 20 gives 0.062, and 42 + 58
        // lands exactly on the 0.1 cap.
        QTest::newRow("on time") << qint64(0) << 0.042;
        QTest::newRow("a little late") << qint64(20) << 0.062;
        QTest::newRow("exactly the cap") << qint64(58) << 0.1;
        QTest::newRow("half a second stall") << qint64(500) << 0.1;
        // 42 - 1000 is negative, and the step is held at 0 so animations never run backwards.
        QTest::newRow("clock set back") << qint64(-1000) << 0.0;
    }

    void stepIsClampedAndMeasuredFromTheLastTick()
    {
        QFETCH(qint64, jumpMs);
        QFETCH(double, step);

        JumpingClock clock;
        AnimationClock animation(clock);
        Recorder listener;
        animation.addListener(&listener);
        clock.advance(42);
        QCOMPARE(listener.steps.size(), 1);
        // The jump comes right after the first tick, so it falls entirely inside the second step.
        clock.jump(jumpMs);
        // The next due tick, however far time has jumped.
        while (listener.steps.size() < 2)
            clock.advance(1);
        QCOMPARE(listener.steps.at(1), step);
    }

    void firstTickAfterIdlingMeasuresOnePeriod()
    {
        ManualClock clock;
        AnimationClock animation(clock);
        Recorder listener;
        animation.addListener(&listener);
        clock.advance(42);
        animation.removeListener(&listener);
        QVERIFY(!animation.isStopwatchRunning());
        QCOMPARE(clock.pendingTimers(), 0);

        // A minute passes with no listeners. If the stopwatch had kept running, the next step
        // would be the 0.1 cap and not 0.042.
        clock.advance(60'000);
        animation.addListener(&listener);
        clock.advance(42);
        QCOMPARE(listener.steps, (QList<double>{0.042, 0.042}));
    }

    void rateChangeKeepsMeasuringFromTheLastTick()
    {
        ManualClock clock;
        AnimationClock animation(clock);
        Recorder steady;
        Recorder smooth;
        animation.addListener(&steady);
        clock.advance(42);
        // 20 ms into the second period, so the rate changes between two ticks.
        clock.advance(20);
        animation.addListener(&smooth, true);
        // The old timer was replaced by one at the new rate, not joined by it.
        QCOMPARE(clock.pendingTimers(), 1);
        // The smooth period of 33.3 ms, rounded up to the next whole millisecond.
        clock.advance(34);
        // 20 ms at the old rate plus one new period: the stopwatch was not restarted.
        QCOMPARE(steady.steps, (QList<double>{0.042, 0.054}));
        // The newcomer gets the same step as the others, including the 20 ms before it joined.
        QCOMPARE(smooth.steps, (QList<double>{0.054}));
    }

    void callsListenersInOrderAndChangesDuringATickWait()
    {
        ManualClock clock;
        AnimationClock animation(clock);
        QStringList calls;
        Recorder a, b, late;
        a.name = QStringLiteral("a");
        b.name = QStringLiteral("b");
        late.name = QStringLiteral("late");
        a.calls = b.calls = late.calls = &calls;
        animation.addListener(&a);
        animation.addListener(&b);
        // a is registered on both sides of b, so the order of calls shows what happens to entries
        // after the one making the change.
        animation.addListener(&a);
        bool once = true;
        // a is called twice in each tick, and the flag keeps its second call from adding late
        // again.
        a.onTick = [&] {
            if (!once)
                return;
            once = false;
            animation.addListener(&late);
            animation.removeListener(&b);
        };
        clock.advance(42);
        // b, removed by a during the tick, is not called after its removal.
        QCOMPARE(calls, (QStringList{"a", "a"}));
        calls.clear();
        clock.advance(42);
        // The listener added during the first tick had to wait for this one, and it comes last, in
        // order of joining.
        QCOMPARE(calls, (QStringList{"a", "a", "late"}));
    }

    void loopAdvancesAndWraps()
    {
        ManualClock clock;
        AnimationClock animation(clock);
        LoopAnimation loop(animation, 1800, true);
        loop.start();
        QCOMPARE(animation.periodUs().value_or(0), AnimationClock::SmoothPeriodUs);
        clock.advance(34);
        // One 34 ms tick moves a 1.8 s loop by 0.034 / 1.8, about 0.019.
        QVERIFY(qAbs(loop.phase() - 0.034 / 1.8) < 1e-9);

        int wraps = 0;
        double previous = loop.phase();
        for (int i = 0; i < 200; ++i) {
            // A 33 ms step holds at most one tick, so no wrap can slip by between two readings.
            clock.advance(33);
            QVERIFY(loop.phase() >= 0.0 && loop.phase() < 1.0);
            if (loop.phase() < previous) {
                ++wraps;
                // A tick moves the phase by less than 0.02, so it must be above 0.98 before a wrap
                // and below 0.02 after it; a reset that lost the remainder elsewhere would show
                // here.
                QVERIFY(previous > 0.98);
                QVERIFY(loop.phase() < 0.02);
            }
            previous = loop.phase();
        }
        QCOMPARE(wraps, 3); // about 6.6 s of a 1.8 s loop
    }

    void loopKeepsItsPhaseAcrossStopAndStart()
    {
        ManualClock clock;
        AnimationClock animation(clock);
        LoopAnimation loop(animation, 1000);
        QSignalSpy status(&loop, &LoopAnimation::statusChanged);
        QCOMPARE(loop.status(), LoopAnimation::Completed);

        loop.start();
        // Starting a running loop again must not register it twice, or it would run at double
        // speed.
        loop.start();
        QCOMPARE(animation.listenerCount(), 1);
        // Five ticks fit into 210 ms, which takes a loop of 1000 ms a little past 0.2.
        clock.advance(42 * 5);
        const double phase = loop.phase();
        QVERIFY(phase > 0.2);

        loop.stop();
        loop.stop();
        QCOMPARE(animation.listenerCount(), 0);
        QVERIFY(!animation.isTimerActive());
        clock.advance(10'000);
        QCOMPARE(loop.phase(), phase);

        loop.start();
        clock.advance(42);
        // The loop goes on from where it stopped, by one regular period; the ten idle seconds
        // count for nothing.
        QVERIFY(qAbs(loop.phase() - (phase + 0.042)) < 1e-9);
        // Five calls to start and stop gave three signals, since the repeated ones changed
        // nothing.
        QCOMPARE(status.size(), 3);
        QCOMPARE(status.at(0).at(0).value<LoopAnimation::Status>(), LoopAnimation::Forward);
        QCOMPARE(status.at(1).at(0).value<LoopAnimation::Status>(), LoopAnimation::Completed);
        QCOMPARE(status.at(2).at(0).value<LoopAnimation::Status>(), LoopAnimation::Forward);
    }

    void loopLeavesTheClockWhenDestroyedOrRetuned()
    {
        ManualClock clock;
        AnimationClock animation(clock);
        {
            LoopAnimation loop(animation, 1100, true);
            loop.start();
            QCOMPARE(animation.smoothCount(), 1);
            // Changing the flag on a running loop has to move its registration too, or the smooth
            // count would stay up and keep the clock fast.
            loop.setSmooth(false);
            QCOMPARE(animation.smoothCount(), 0);
            QCOMPARE(animation.periodUs().value_or(0), AnimationClock::NormalPeriodUs);
        }
        // The loop was still running when its scope ended. Its destructor must unregister it, or
        // the clock would call a destroyed listener.
        QCOMPARE(animation.listenerCount(), 0);
        QVERIFY(!animation.isTimerActive());

        // A loop without a length stands still instead of dividing by zero.
        LoopAnimation still(animation, 0);
        still.start();
        clock.advance(500);
        QCOMPARE(still.phase(), 0.0);
    }

    void environmentLoopsFollowASwappedClock()
    {
        ManualClock first;
        ManualClock second;
        KitContext kit;
        KitEnvironment &environment = kit.environment();
        environment.setClock(first);
        // Built on the environment and not on a clock, so the loop has to follow whichever
        // animation clock the environment currently holds.
        LoopAnimation loop(environment);
        loop.setPeriod(1000);
        loop.start();
        first.advance(42);
        QVERIFY(loop.phase() > 0.0);

        // Swapped while the loop runs: its registration must move to the new clock without another
        // start().
        environment.setClock(second);
        QCOMPARE(environment.animationClock()->listenerCount(), 1);
        const double phase = loop.phase();
        first.advance(1000);
        // The old clock no longer drives the loop, though a full period passes on it.
        QCOMPARE(loop.phase(), phase);
        second.advance(42);
        // The phase carries on from its old value on the new clock and is still far from wrapping,
        // so a plain comparison is enough.
        QVERIFY(loop.phase() > phase);
        loop.stop();
    }
};

QTEST_GUILESS_MAIN(AnimationClockTest)
#include "animation_clock_test.moc"
