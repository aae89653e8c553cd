#include "platform/frames/frame_pacer.h"

#include <QQuickWindow>
#include <QTest>

#include <vector>

namespace {

// Offers a frame at each time (µs) and notes which were drawn: 'D' drawn, '-' skipped. A skipped
// begin-frame must skip its draw as well.
QString run(FramePacer &pacer, const std::vector<qint64> &times)
{
    QString result;
    for (qint64 at : times) {
        const bool began = pacer.beginFrame(at);
        if (began != pacer.drawFrame())
            return QStringLiteral("draw does not follow begin");
        result += began ? QLatin1Char('D') : QLatin1Char('-');
    }
    return result;
}

std::vector<qint64> everyRefresh(double hz, int count, qint64 from = 5'000'000)
{
    std::vector<qint64> times;
    for (int i = 0; i < count; ++i)
        times.push_back(from + qint64(i * 1e6 / hz));
    return times;
}

} // namespace

class FramePacerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void framesLandOnTheSlotGrid_data()
    {
        QTest::addColumn<std::vector<qint64>>("times");
        QTest::addColumn<QString>("drawn");

        QTest::newRow("60 Hz: every frame") << everyRefresh(60, 8) << QStringLiteral("DDDDDDDD");
        QTest::newRow("120 Hz: every other frame") << everyRefresh(120, 8) << QStringLiteral("D-D-D-D-");
        QTest::newRow("240 Hz: one in four") << everyRefresh(240, 12) << QStringLiteral("D---D---D---");
        QTest::newRow("1.4 ms early draws") << std::vector<qint64>{0, 16'666 - 1'400} << QStringLiteral("DD");
        QTest::newRow("1.6 ms early is skipped") << std::vector<qint64>{0, 16'666 - 1'600} << QStringLiteral("D-");
        QTest::newRow("three early frames at most") << std::vector<qint64>{0, 1'000, 2'000, 3'000, 4'000} << QStringLiteral("D---D");
        QTest::newRow("after a pause a new grid") << std::vector<qint64>{0, 16'666, 5'000'000, 5'008'000, 5'016'666} << QStringLiteral("DDD-D");
        QTest::newRow("late by a slot or less keeps the grid") << std::vector<qint64>{0, 30'000, 33'332 - 1'600} << QStringLiteral("DD-");
        QTest::newRow("late by more than a slot starts over") << std::vector<qint64>{0, 33'400, 33'400 + 15'000} << QStringLiteral("DD-");
    }

    void framesLandOnTheSlotGrid()
    {
        QFETCH(std::vector<qint64>, times);
        QFETCH(QString, drawn);
        FramePacer pacer;
        QCOMPARE(run(pacer, times), drawn);
    }

    void aSlotFarAheadIsDropped()
    {
        FramePacer pacer;
        QVERIFY(pacer.beginFrame(1'000'000));
        QCOMPARE(pacer.nextSlot(), std::optional<qint64>(1'016'666));
        // The clock went back: the grid is more than two slots ahead, so this frame anchors anew
        // (after the three skips it is allowed).
        QCOMPARE(run(pacer, {900'000, 900'001, 900'002, 900'003}), QStringLiteral("---D"));
        QCOMPARE(pacer.nextSlot(), std::optional<qint64>(900'003 + FramePacer::SlotUs));
        QCOMPARE(pacer.skipsInARow(), 0);
    }

    void theWatchdogRecoversAStall_data()
    {
        QTest::addColumn<qint64>("sinceLastUs");
        QTest::addColumn<bool>("wanted");
        QTest::addColumn<bool>("asks");

        QTest::newRow("1 s without frames is not yet a stall") << qint64(1'000'000) << true << false;
        QTest::newRow("over 1 s is") << qint64(1'000'001) << true << true;
        QTest::newRow("nothing wanted") << qint64(5'000'000) << false << false;
    }

    void theWatchdogRecoversAStall()
    {
        QFETCH(qint64, sinceLastUs);
        QFETCH(bool, wanted);
        QFETCH(bool, asks);
        FramePacer pacer;
        QVERIFY(pacer.beginFrame(2'000'000));
        QVERIFY(!pacer.beginFrame(2'001'000));
        QVERIFY(!pacer.drawFrame());
        QCOMPARE(pacer.watchdog(2'000'000 + sinceLastUs, wanted), asks);
        QCOMPARE(pacer.drawFrame(), asks);
        QCOMPARE(pacer.nextSlot().has_value(), !asks);
    }

    void theSwapIntervalCapsFastDisplays_data()
    {
        QTest::addColumn<double>("hz");
        QTest::addColumn<int>("interval");

        QTest::newRow("60 Hz") << 60.0 << 1;
        QTest::newRow("59.94 Hz") << 59.94 << 1;
        QTest::newRow("75 Hz keeps every frame") << 75.0 << 1;
        QTest::newRow("90 Hz keeps every frame") << 90.0 << 1;
        QTest::newRow("119.88 Hz") << 119.88 << 2;
        QTest::newRow("120 Hz") << 120.0 << 2;
        QTest::newRow("144 Hz") << 144.0 << 2;
        QTest::newRow("180 Hz") << 180.0 << 3;
        QTest::newRow("240 Hz") << 240.0 << 4;
        QTest::newRow("unknown") << 0.0 << 1;
        QTest::newRow("not a number") << qQNaN() << 1;
    }

    void theSwapIntervalCapsFastDisplays()
    {
        QFETCH(double, hz);
        QFETCH(int, interval);
        QCOMPARE(FramePacer::swapIntervalFor(hz), interval);
    }

    void installsOnceBeforeTheSurfaceExists()
    {
        QQuickWindow window;
        FramePacer pacer;
        QVERIFY(pacer.install(&window));
        QVERIFY(pacer.installed());
        const QScreen *screen = window.screen();
        const int expected = FramePacer::swapIntervalFor(screen ? screen->refreshRate() : 60.0);
        QCOMPARE(pacer.swapInterval(), expected);
        if (expected > 1)
            QCOMPARE(window.requestedFormat().swapInterval(), expected);
        // Again: nothing changes.
        QVERIFY(!pacer.install(&window));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    void aWindowAlreadyMadeRunsUnpaced()
    {
        QQuickWindow window;
        window.create();
        const int before = window.requestedFormat().swapInterval();
        FramePacer pacer;
        QVERIFY(!pacer.install(&window));
        QVERIFY(pacer.installed());
        QCOMPARE(window.requestedFormat().swapInterval(), before);
        FramePacer none;
        QVERIFY(!none.install(nullptr));
    }
};

QTEST_MAIN(FramePacerTest)
#include "frame_pacer_test.moc"
