/*
 * Checks the pill's state object without any view: the test plays the view's part by reporting
 * slide progress and the end of a nudge, and signal spies count what the state asks the view to
 * do. Index 0 is Explore, 1 is Trending and -1 is no selection. A change between the two tabs
 * starts a slide, while a change from no selection jumps. Time moves only when the manual clock is
 * advanced, so the 60000 ms nudge period can be tested to the millisecond. The clock is declared
 * before the pill, which is built on it.
 */
#include "support/manual_clock.h"
#include "explore_trending_pill_state.h"

#include <QSignalSpy>
#include <QTest>

class ExploreTrendingPillTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theFirstSelectionJumpsLaterOnesSlide()
    {
        ManualClock clock;
        ExploreTrendingPillState pill(clock);
        QSignalSpy slides(&pill, &ExploreTrendingPillState::slideStarted);
        QCOMPARE(pill.selectedIndex(), -1);

        // The pill starts with no selection, so there is nothing to slide from. The position
        // becomes 1 at once, and the left edge is 1 × 132 = 132 px.
        pill.setIndex(1);
        QCOMPARE(slides.count(), 0);
        QCOMPARE(pill.indicatorPosition(), 1.0);
        QCOMPARE(pill.indicatorLeft(), 132.0);
        QCOMPARE(pill.trendingCount(), 1);

        pill.setIndex(0);
        QCOMPARE(slides.count(), 1);
        QCOMPARE(pill.exploreCount(), 1);
        QCOMPARE(pill.slideStart(), 1.0);
        QCOMPARE(pill.slideTarget(), 0.0);
        pill.setSlideProgress(0.5);
        // Half way, moving left: the indicator stretches by the full 46 px toward its target.
        QVERIFY(qAbs(pill.stretch() - 46) < 1e-9);
        QCOMPARE(pill.indicatorWidth(), 132 + pill.stretch());
        // The stretch is taken off the left edge and added to the width, so the right edge stays
        // at 132 × position + 132 while the indicator reaches left. The position is read from the
        // pill because progress 0.5 need not mean position 0.5.
        QCOMPARE(pill.indicatorLeft(), 132 * pill.indicatorPosition() - pill.stretch());
        pill.setSlideProgress(1);
        QCOMPARE(pill.indicatorPosition(), 0.0);
        QCOMPARE(pill.indicatorWidth(), 132.0);
        QCOMPARE(pill.indicatorColourA(), QColor(0xE8A35F));
        QCOMPARE(pill.indicatorColourB(), QColor(0xD9806C));
    }

    void aSlideRightDoesNotMoveTheLeftEdgeBack()
    {
        ManualClock clock;
        ExploreTrendingPillState pill(clock);
        pill.setIndex(0);
        pill.setIndex(1);
        pill.setSlideProgress(0.3);
        QVERIFY(pill.stretch() > 0);
        // Moving right, the extra width grows on the right side only, so the left edge is the
        // plain 132 × position with nothing taken off.
        QCOMPARE(pill.indicatorLeft(), 132 * pill.indicatorPosition());
        // A new slide starts from where the indicator is now.
        const double now = pill.indicatorPosition();
        // Turning back in mid-slide must not start from index 1, or the indicator would jump there
        // first.
        pill.setIndex(0);
        QCOMPARE(pill.slideStart(), now);
    }

    void withoutMotionEveryChangeJumps()
    {
        ManualClock clock;
        ExploreTrendingPillState pill(clock);
        pill.setMotion(false);
        QSignalSpy slides(&pill, &ExploreTrendingPillState::slideStarted);
        pill.setIndex(0);
        // With motion on, this second change would slide. Here it goes straight to position 1,
        // with no stretch.
        pill.setIndex(1);
        QCOMPARE(slides.count(), 0);
        QCOMPARE(pill.indicatorPosition(), 1.0);
        QCOMPARE(pill.stretch(), 0.0);
    }

    void noSelectionKeepsThePositionAndClearsTheCover()
    {
        ManualClock clock;
        ExploreTrendingPillState pill(clock);
        pill.setIndex(1);
        QCOMPARE(pill.trendingCover(), 1.0);
        QCOMPARE(pill.exploreCover(), 0.0);
        pill.setIndex(-1);
        QCOMPARE(pill.selectedIndex(), -1);
        QCOMPARE(pill.indicatorPosition(), 1.0); // fades where it is
        QCOMPARE(pill.trendingCover(), 0.0);
        // Back from an artist page to Trending: no slide, the count grows again.
        QSignalSpy slides(&pill, &ExploreTrendingPillState::slideStarted);
        // After -1 this counts as a first selection again, so it jumps, although Trending was also
        // the last tab shown.
        pill.setIndex(1);
        QCOMPARE(slides.count(), 0);
        QCOMPARE(pill.trendingCount(), 2);
    }

    void theNudgeRunsWhileExploreShowsAndTheUserIsActive()
    {
        ManualClock clock;
        ExploreTrendingPillState pill(clock);
        QSignalSpy nudges(&pill, &ExploreTrendingPillState::nudgeStarted);
        pill.setIndex(0);
        QVERIFY(pill.nudgeTimerActive());
        QCOMPARE(nudges.count(), 1); // the first one at once
        QCOMPARE(pill.nudgeProgress(), 0.0);
        // The state cannot see the animation end, so the view has to report it. Progress then goes
        // to 1, its value at rest.
        pill.setNudgeRunning(false); // the view's animation ended
        QCOMPARE(pill.nudgeProgress(), 1.0);

        // The period runs from the selection of Explore: nothing at 59999 ms, the second nudge at
        // 60000 ms.
        clock.advance(59999);
        QCOMPARE(nudges.count(), 1);
        clock.advance(1);
        QCOMPARE(nudges.count(), 2);
        // A nudge still running is not started again.
        clock.advance(60000);
        QCOMPARE(nudges.count(), 2);
        pill.setNudgeRunning(false);

        pill.setUserActive(false);
        clock.advance(60000);
        QCOMPARE(nudges.count(), 2);
        // The user is made active again before the pill is hidden, so the next tick is held back
        // by hiding alone. Held ticks are not made up later: the count stays at 2 until the next
        // full period after the pill is shown.
        pill.setUserActive(true);
        pill.setShown(false);
        clock.advance(60000);
        QCOMPARE(nudges.count(), 2);
        pill.setShown(true);
        clock.advance(60000);
        QCOMPARE(nudges.count(), 3);
    }

    // Qt Test pairs this with the test of the same name by the _data suffix and runs that test
    // once for each row.
    void aPulseNobodySeesEndsAtOnce_data()
    {
        QTest::addColumn<bool>("hidden");
        QTest::newRow("the pill hidden") << true;
        QTest::newRow("nobody watching") << false;
    }

    void aPulseNobodySeesEndsAtOnce()
    {
        QFETCH(bool, hidden);
        ManualClock clock;
        ExploreTrendingPillState pill(clock);
        QSignalSpy stops(&pill, &ExploreTrendingPillState::nudgeStopped);
        pill.setIndex(0);
        pill.setNudgeRunning(true); // the view's animation runs
        QCOMPARE(pill.nudgeProgress(), 0.0);
        if (hidden)
            pill.setShown(false);
        else
            pill.setUserActive(false);
        // The state ends the pulse itself, with one stop signal and progress at 1, without waiting
        // for the view to report the end.
        QCOMPARE(stops.count(), 1);
        QVERIFY(!pill.nudgeRunning());
        QCOMPARE(pill.nudgeProgress(), 1.0);
        // The timer goes on, for the pulse after the pill is seen again.
        QVERIFY(pill.nudgeTimerActive());
    }

    void leavingExploreStopsTheNudge()
    {
        ManualClock clock;
        ExploreTrendingPillState pill(clock);
        QSignalSpy nudges(&pill, &ExploreTrendingPillState::nudgeStarted);
        QSignalSpy stops(&pill, &ExploreTrendingPillState::nudgeStopped);
        pill.setIndex(0);
        pill.setIndex(-1); // an artist opened from Explore
        QVERIFY(!pill.nudgeTimerActive());
        QCOMPARE(stops.count(), 1);
        QCOMPARE(pill.nudgeProgress(), 1.0);
        // Two periods pass in silence because the timer is stopped here. When the pill is only
        // hidden, the timer keeps running.
        clock.advance(120000);
        QCOMPARE(nudges.count(), 1);
        pill.setIndex(0); // back again: the timer starts over with a nudge
        QVERIFY(pill.nudgeTimerActive());
        QCOMPARE(nudges.count(), 2);

        // Explore is still selected, so turning motion off is enough to stop the timer.
        pill.setMotion(false);
        QVERIFY(!pill.nudgeTimerActive());
        clock.advance(120000);
        QCOMPARE(nudges.count(), 2);
    }

    void anIdleStartShowsTheDotWithoutAPulse()
    {
        ManualClock clock;
        ExploreTrendingPillState pill(clock);
        // Set before Explore is selected, so the nudge that normally comes at once is skipped
        // while the timer still starts.
        pill.setUserActive(false);
        QSignalSpy nudges(&pill, &ExploreTrendingPillState::nudgeStarted);
        pill.setIndex(0);
        QVERIFY(pill.nudgeTimerActive());
        QCOMPARE(nudges.count(), 0);
        QCOMPARE(pill.nudgeProgress(), 1.0);
    }
};

// The state needs no window, so a core application without a GUI is enough, and the test runs
// without a display.
QTEST_GUILESS_MAIN(ExploreTrendingPillTest)
#include "explore_trending_pill_test.moc"
