#include "app/performance/quality_model.h"
#include "support/manual_clock.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <optional>

Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(Quality)

namespace {

// `count` frames of `totalUs` each.
FrameTimingBatch frames(int count, qint64 totalUs)
{
    FrameTimingBatch batch;
    qint64 start = 1'000'000;
    for (int i = 0; i < count; ++i) {
        batch.append(FrameTiming{start, start + totalUs});
        start += 16'667;
    }
    return batch;
}

// One full window of 240 frames, `slow` of them slow at 60 Hz.
FrameTimingBatch window(int slow)
{
    FrameTimingBatch batch = frames(slow, 40'000);
    batch.append(frames(QualityModel::WindowFrames - slow, 10'000));
    return batch;
}

constexpr qint64 SlowWindowSlowFrames = 120;

} // namespace

class QualityModelTest : public QObject
{
    Q_OBJECT

private:
    ManualClock m_clock;
    std::optional<double> m_refresh = 60.0;

    std::unique_ptr<QualityModel> model(Quality mode = Quality::Full, bool answered = false)
    {
        auto made = std::make_unique<QualityModel>(mode, answered, m_clock, [this] { return m_refresh; });
        made->attachFrameWatcher(nullptr);
        return made;
    }

private Q_SLOTS:
    void init()
    {
        m_refresh = 60.0;
    }

    void theSlowThresholdFollowsTheDisplay_data()
    {
        QTest::addColumn<std::optional<double>>("rate");
        QTest::addColumn<qint64>("threshold");

        QTest::newRow("60 Hz") << std::optional<double>(60) << qint64(26'667);
        QTest::newRow("144 Hz counts as 60") << std::optional<double>(144) << qint64(26'667);
        QTest::newRow("30 Hz") << std::optional<double>(30) << qint64(53'333);
        QTest::newRow("24 Hz counts as 30") << std::optional<double>(24) << qint64(53'333);
        QTest::newRow("50 Hz") << std::optional<double>(50) << qint64(32'000);
        QTest::newRow("no display") << std::optional<double>() << qint64(26'667);
    }

    void theSlowThresholdFollowsTheDisplay()
    {
        QFETCH(std::optional<double>, rate);
        QFETCH(qint64, threshold);
        QCOMPARE(QualityModel::slowThresholdUs(rate), threshold);
    }

    // Three slow windows in a row, in one batch, arriving `atMs` after the watch began.
    void onlyFramesWithinTheWatchCount_data()
    {
        QTest::addColumn<qint64>("atMs");
        QTest::addColumn<bool>("suggests");

        QTest::newRow("14.9 s") << qint64(14'900) << false;
        QTest::newRow("15 s") << qint64(15'000) << true;
        QTest::newRow("120 s") << qint64(120'000) << true;
        QTest::newRow("300 s") << qint64(300'000) << true;
        QTest::newRow("300.1 s") << qint64(300'100) << false;
    }

    void onlyFramesWithinTheWatchCount()
    {
        QFETCH(qint64, atMs);
        QFETCH(bool, suggests);
        auto quality = model();
        m_clock.advance(atMs);
        FrameTimingBatch batch = window(SlowWindowSlowFrames);
        batch += window(SlowWindowSlowFrames);
        batch += window(SlowWindowSlowFrames);
        quality->onFrameTimings(batch);
        QCOMPARE(quality->suggestLighter(), suggests);
        // An ignored batch leaves nothing behind.
        if (!suggests)
            QCOMPARE(quality->framesInWindow(), 0);
    }

    void aWindowIsSlowAboveItsShare_data()
    {
        QTest::addColumn<qint64>("frameUs");
        QTest::addColumn<int>("slowFrames");
        QTest::addColumn<std::optional<double>>("rate");
        QTest::addColumn<int>("slowWindows");

        QTest::newRow("84 of 240 is exactly the share") << qint64(40'000) << 84 << std::optional<double>(60) << 0;
        QTest::newRow("85 of 240") << qint64(40'000) << 85 << std::optional<double>(60) << 1;
        QTest::newRow("at the threshold is not slow") << qint64(26'667) << 240 << std::optional<double>(60) << 0;
        QTest::newRow("1 us above it is") << qint64(26'668) << 240 << std::optional<double>(60) << 1;
        QTest::newRow("40 ms at 30 Hz is in time") << qint64(40'000) << 240 << std::optional<double>(30) << 0;
        QTest::newRow("60 ms at 30 Hz is slow") << qint64(60'000) << 240 << std::optional<double>(30) << 1;
    }

    void aWindowIsSlowAboveItsShare()
    {
        QFETCH(qint64, frameUs);
        QFETCH(int, slowFrames);
        QFETCH(std::optional<double>, rate);
        QFETCH(int, slowWindows);
        m_refresh = rate;
        auto quality = model();
        m_clock.advance(20'000);
        FrameTimingBatch batch = frames(slowFrames, frameUs);
        batch += frames(QualityModel::WindowFrames - slowFrames, 5'000);
        quality->onFrameTimings(batch);
        QCOMPARE(quality->slowWindowsInARow(), slowWindows);
        QCOMPARE(quality->framesInWindow(), 0);
    }

    void threeSlowWindowsInARowSuggestOnce()
    {
        auto quality = model();
        QSignalSpy changes(quality.get(), &QualityModelInterface::changed);
        m_clock.advance(20'000);
        // Windows fill across batches; a good window between slow ones starts the count again.
        quality->onFrameTimings(window(SlowWindowSlowFrames));
        quality->onFrameTimings(window(SlowWindowSlowFrames));
        quality->onFrameTimings(window(0));
        QCOMPARE(quality->slowWindowsInARow(), 0);
        quality->onFrameTimings(window(SlowWindowSlowFrames).mid(0, 100));
        quality->onFrameTimings(window(SlowWindowSlowFrames).mid(100));
        quality->onFrameTimings(window(SlowWindowSlowFrames));
        QCOMPARE(quality->slowWindowsInARow(), 2);
        QCOMPARE(changes.count(), 0);
        // The third raises it and drops the rest of its batch.
        FrameTimingBatch last = window(SlowWindowSlowFrames);
        last += frames(50, 40'000);
        quality->onFrameTimings(last);
        QVERIFY(quality->suggestLighter());
        QCOMPARE(changes.count(), 1);
        QCOMPARE(quality->slowWindowsInARow(), 0);
        QCOMPARE(quality->framesInWindow(), 0);
        // While the suggestion stands nothing more is measured.
        quality->onFrameTimings(window(SlowWindowSlowFrames));
        QCOMPARE(quality->framesInWindow(), 0);
        QCOMPARE(changes.count(), 1);
    }

    void liteAndAnAnsweredPromptNeverWatch_data()
    {
        QTest::addColumn<Quality>("mode");
        QTest::addColumn<bool>("answered");

        QTest::newRow("lite") << Quality::Lite << false;
        QTest::newRow("answered before") << Quality::Full << true;
        QTest::newRow("balanced, answered before") << Quality::Balanced << true;
    }

    void liteAndAnAnsweredPromptNeverWatch()
    {
        QFETCH(Quality, mode);
        QFETCH(bool, answered);
        auto quality = model(mode, answered);
        m_clock.advance(20'000);
        for (int i = 0; i < 5; ++i)
            quality->onFrameTimings(window(240));
        QVERIFY(!quality->suggestLighter());
        QCOMPARE(quality->framesInWindow(), 0);
        QCOMPARE(quality->slowWindowsInARow(), 0);
    }

    void leavingLiteWithinTheWatchLetsItRun()
    {
        auto quality = model(Quality::Lite);
        m_clock.advance(20'000);
        quality->onFrameTimings(window(240));
        QCOMPARE(quality->slowWindowsInARow(), 0);
        quality->setMode(Quality::Full);
        for (int i = 0; i < 3; ++i)
            quality->onFrameTimings(window(240));
        QVERIFY(quality->suggestLighter());
    }

    void aModeChangeEmptiesTheWindow()
    {
        auto quality = model(Quality::Full);
        QSignalSpy changes(quality.get(), &QualityModelInterface::changed);
        m_clock.advance(20'000);
        quality->onFrameTimings(frames(200, 40'000));
        QCOMPARE(quality->framesInWindow(), 200);
        quality->setMode(Quality::Full);
        QCOMPARE(quality->framesInWindow(), 200);
        QCOMPARE(changes.count(), 0);
        quality->setMode(Quality::Balanced);
        QCOMPARE(quality->framesInWindow(), 0);
        QCOMPARE(quality->modeName(), QStringLiteral("balanced"));
        QCOMPARE(changes.count(), 1);
    }

    void theWatchStartsWhenAttached()
    {
        auto quality = std::make_unique<QualityModel>(Quality::Full, false, m_clock, [] { return std::optional<double>(60); });
        m_clock.advance(100'000);
        quality->attachFrameWatcher(nullptr);
        m_clock.advance(10'000);
        quality->onFrameTimings(window(240));
        QCOMPARE(quality->slowWindowsInARow(), 0);
        m_clock.advance(5'000);
        quality->onFrameTimings(window(240));
        QCOMPARE(quality->slowWindowsInARow(), 1);
    }

    void answeringThePrompt_data()
    {
        QTest::addColumn<Quality>("mode");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<Quality>("after");

        QTest::newRow("switch to lite") << Quality::Full << true << Quality::Lite;
        QTest::newRow("keep the current look") << Quality::Balanced << false << Quality::Balanced;
        QTest::newRow("yes while already lite") << Quality::Lite << true << Quality::Lite;
    }

    void answeringThePrompt()
    {
        QFETCH(Quality, mode);
        QFETCH(bool, yes);
        QFETCH(Quality, after);
        auto quality = model(mode);
        QSignalSpy changes(quality.get(), &QualityModelInterface::changed);
        quality->answerLighterPrompt(yes);
        QCOMPARE(quality->mode(), after);
        QVERIFY(quality->promptAnswered());
        QVERIFY(!quality->suggestLighter());
        // Told once either way, so the answer is saved.
        QCOMPARE(changes.count(), 1);
        // No later prompt in this run.
        m_clock.advance(20'000);
        quality->setMode(Quality::Full);
        for (int i = 0; i < 3; ++i)
            quality->onFrameTimings(window(240));
        QVERIFY(!quality->suggestLighter());
    }

    void withoutTheShaderOnlyAnAutomaticChoiceTurnsLite_data()
    {
        QTest::addColumn<Quality>("mode");
        QTest::addColumn<bool>("autoChosen");
        QTest::addColumn<bool>("programLoaded");
        QTest::addColumn<Quality>("after");

        QTest::newRow("automatic full, no program") << Quality::Full << true << false << Quality::Lite;
        QTest::newRow("automatic balanced, no program") << Quality::Balanced << true << false << Quality::Lite;
        QTest::newRow("automatic full, program loaded") << Quality::Full << true << true << Quality::Full;
        QTest::newRow("stored full, no program") << Quality::Full << false << false << Quality::Full;
    }

    void withoutTheShaderOnlyAnAutomaticChoiceTurnsLite()
    {
        QFETCH(Quality, mode);
        QFETCH(bool, autoChosen);
        QFETCH(bool, programLoaded);
        QFETCH(Quality, after);
        auto quality = model(mode);
        quality->setAutoChosen(autoChosen);
        quality->applyShaderFallback(programLoaded);
        QCOMPARE(quality->mode(), after);
    }
};

QTEST_GUILESS_MAIN(QualityModelTest)
#include "quality_model_test.moc"
