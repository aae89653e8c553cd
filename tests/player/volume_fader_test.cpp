#include "support/manual_clock.h"
#include "player/fade/volume_fader.h"

#include <QTest>

#include <algorithm>

class VolumeFaderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void curveValues_data()
    {
        QTest::addColumn<double>("f");
        QTest::addColumn<double>("expected");
        QTest::newRow("start") << 0.0 << 0.0;
        QTest::newRow("quarter") << 0.25 << 0.15625;
        QTest::newRow("half") << 0.5 << 0.5;
        QTest::newRow("three quarters") << 0.75 << 0.84375;
        QTest::newRow("end") << 1.0 << 1.0;
        QTest::newRow("below is the start") << -0.5 << 0.0;
        QTest::newRow("above is the end") << 1.5 << 1.0;
    }

    void curveValues()
    {
        QFETCH(double, f);
        QFETCH(double, expected);
        QCOMPARE(VolumeFader::smoothstep(f), expected);
    }

    void stepCounts_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<int>("steps");
        QTest::newRow("pause") << VolumeFader::PauseFadeMs << 20;
        QTest::newRow("resume") << VolumeFader::ResumeFadeMs << 16;
        QTest::newRow("one step") << qint64(16) << 1;
        QTest::newRow("shorter than a step") << qint64(5) << 1;
        QTest::newRow("nothing") << qint64(0) << 1;
    }

    void stepCounts()
    {
        QFETCH(qint64, ms);
        QFETCH(int, steps);
        QCOMPARE(VolumeFader::stepCount(ms), steps);
    }

    // Every 16 ms one level on the curve; the last one is exactly the target.
    void rampWalksTheCurve()
    {
        ManualClock clock;
        QObject owner;
        QList<double> levels;
        VolumeFader fader(clock, &owner, [&levels](double level) { levels << level; }, [] { return 0.9; });
        const int generation = fader.nextGeneration();
        fader.ramp(VolumeFader::ResumeFadeMs, generation, 0.0, 0.6);
        QVERIFY(fader.isRunning());
        clock.advance(15);
        QVERIFY(levels.isEmpty());
        clock.advance(1);
        QCOMPARE(levels.size(), 1);
        clock.advance(VolumeFader::ResumeFadeMs);
        QCOMPARE(levels.size(), 16);
        QCOMPARE(levels.at(7), 0.6 * VolumeFader::smoothstep(0.5));
        QCOMPARE(levels.last(), 0.6);
        QVERIFY(std::is_sorted(levels.cbegin(), levels.cend()));
        QVERIFY(!fader.isRunning());
    }

    // A newer generation stops a ramp between two steps; a ramp without a fixed end follows the
    // live target.
    void newerGenerationStopsTheRamp()
    {
        ManualClock clock;
        QObject owner;
        QList<double> levels;
        double live = 0.8;
        VolumeFader fader(clock, &owner, [&levels](double level) { levels << level; }, [&live] { return live; });
        fader.ramp(VolumeFader::PauseFadeMs, fader.nextGeneration(), 0.8, 0.0);
        clock.advance(5 * VolumeFader::StepMs);
        QCOMPARE(levels.size(), 5);
        const int newer = fader.nextGeneration();
        QVERIFY(!fader.isRunning());
        clock.advance(VolumeFader::PauseFadeMs);
        QCOMPARE(levels.size(), 5);

        levels.clear();
        fader.ramp(VolumeFader::ResumeFadeMs, newer, 0.0, std::nullopt);
        clock.advance(8 * VolumeFader::StepMs);
        live = 0.3;
        clock.advance(VolumeFader::ResumeFadeMs);
        QCOMPARE(levels.size(), 16);
        QCOMPARE(levels.last(), 0.3);
    }
};

QTEST_GUILESS_MAIN(VolumeFaderTest)
#include "volume_fader_test.moc"
