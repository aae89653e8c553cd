#include "support/manual_clock.h"
#include "core/time/system_clock.h"

#include <QCoroTask>
#include <QTest>

class ClockTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firesDueTimersInOrderOfDueTimeThenCreation()
    {
        ManualClock clock(1000);
        QStringList fired;
        QList<qint64> firedAt;
        const auto record = [&](const QString &name) {
            return [&, name] {
                fired << name;
                firedAt << clock.nowMs();
            };
        };
        clock.singleShot(300, nullptr, record(QStringLiteral("c")));
        clock.singleShot(100, nullptr, record(QStringLiteral("a")));
        clock.singleShot(100, nullptr, record(QStringLiteral("b")));
        clock.singleShot(500, nullptr, record(QStringLiteral("late")));

        clock.advance(299);
        QCOMPARE(fired, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
        QCOMPARE(clock.nowMs(), 1299);
        clock.advance(1);
        QCOMPARE(fired.last(), QStringLiteral("c"));
        QCOMPARE(firedAt, (QList<qint64>{1100, 1100, 1300}));
        QCOMPARE(clock.pendingTimers(), 1);
        QCOMPARE(clock.nextDueMs(), 1500);
    }

    void timersSetWhileFiringRunInTheSameAdvance()
    {
        ManualClock clock(0);
        QList<qint64> ticks;
        std::function<void()> tick = [&] {
            ticks << clock.nowMs();
            if (ticks.size() < 10)
                clock.singleShot(250, nullptr, tick);
        };
        clock.singleShot(250, nullptr, tick);
        clock.advance(1000);
        QCOMPARE(ticks, (QList<qint64>{250, 500, 750, 1000}));
        clock.advance(6 * 3600 * 1000);
        QCOMPARE(ticks.size(), 10);
    }

    void cancelAndContextStopATimer()
    {
        ManualClock clock;
        int fired = 0;
        const auto id = clock.singleShot(10, nullptr, [&] { ++fired; });
        clock.cancel(id);
        auto *context = new QObject;
        clock.singleShot(10, context, [&] { ++fired; });
        delete context;
        clock.advance(100);
        QCOMPARE(fired, 0);
    }

    void repeatingTimerKeepsItsPeriodAndStops()
    {
        ManualClock clock(0);
        ClockRepeatingTimer timer(clock);
        QList<qint64> ticks;
        timer.start(400, [&] {
            ticks << clock.nowMs();
            if (ticks.size() == 3)
                timer.stop();
        });
        clock.advance(5000);
        QCOMPARE(ticks, (QList<qint64>{400, 800, 1200}));
        QVERIFY(!timer.isActive());
        QCOMPARE(clock.pendingTimers(), 0);
    }

    void sleepResumesACoroutineWhenTimeComes()
    {
        ManualClock clock(0);
        QList<qint64> steps;
        auto routine = [&]() -> QCoro::Task<> {
            steps << clock.nowMs();
            co_await clock.sleep(4000);
            steps << clock.nowMs();
            co_await clock.sleep(20'000);
            steps << clock.nowMs();
        };
        auto task = routine();
        QCOMPARE(steps, (QList<qint64>{0}));
        clock.advance(3999);
        QCOMPARE(steps.size(), 1);
        clock.advance(1);
        QCOMPARE(steps, (QList<qint64>{0, 4000}));
        clock.advance(20'000);
        QCOMPARE(steps, (QList<qint64>{0, 4000, 24000}));
    }

    void systemClockFiresOnTheEventLoop()
    {
        SystemClock clock;
        bool fired = false;
        bool cancelledFired = false;
        clock.singleShot(5, nullptr, [&] { fired = true; });
        clock.cancel(clock.singleShot(1, nullptr, [&] { cancelledFired = true; }));
        QTRY_VERIFY_WITH_TIMEOUT(fired, 2000);
        QVERIFY(!cancelledFired);
        QVERIFY(qAbs(clock.nowMs() - QDateTime::currentMSecsSinceEpoch()) < 1000);
    }
};

QTEST_GUILESS_MAIN(ClockTest)
#include "clock_test.moc"
