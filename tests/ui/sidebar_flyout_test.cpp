/*
 * Steps hover, scroll and tap events through a SidebarFlyoutState and a SidebarScrollTracker that
 * read the same manual clock, so that each boundary can be checked to the millisecond without
 * waiting. A fresh tracker and tile are built before every test function and destroyed after it,
 * while the clock runs on from one test to the next. The tests move time forward and then compare
 * three views of the tile: whether the overlay is shown, whether it is heading open, and how far
 * it has got. These differ on purpose: a closing flyout is still shown but no longer opening.
 */
#include "sidebar_flyout_state.h"
#include "sidebar_scroll_tracker.h"

#include "support/manual_clock.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

// The flyout's timings on a clock stepped by hand.
class SidebarFlyoutTest : public QObject
{
    Q_OBJECT

private:
    // Declared first, so it is destroyed after the tracker and the tile that were constructed with
    // it.
    ManualClock m_clock;
    std::unique_ptr<SidebarScrollTracker> m_tracker;
    std::unique_ptr<SidebarFlyoutState> m_tile;

    void advance(qint64 ms) { m_clock.advance(ms); }

    // Pointing opens a tile whose list has been still for a while; runs the opening to its end.
    void openTile()
    {
        m_tile->setSquareHovered(true);
        // A failed check returns from openTile() only; the calling test then carries on with a
        // tile that is not open.
        QVERIFY(m_tile->overlayShown());
        advance(SidebarFlyoutState::DefaultOpenMs);
        QCOMPARE(m_tile->progress(), 1.0);
    }

private Q_SLOTS:
    void init()
    {
        // Adds to the time left by the previous test instead of setting it, so tests may rely on
        // differences in time but not on absolute values.
        m_clock.advance(1'000'000);
        m_tracker = std::make_unique<SidebarScrollTracker>(m_clock);
        m_tile = std::make_unique<SidebarFlyoutState>(m_clock);
        m_tile->setScrollTracker(m_tracker.get());
    }

    void cleanup()
    {
        // The tile goes first because it was handed a raw pointer to the tracker.
        m_tile.reset();
        m_tracker.reset();
    }

    void pointingOpensAtOnceAndLeavingClosesAfterTheGrace()
    {
        m_tile->setSquareHovered(true);
        QVERIFY(m_tile->overlayShown());
        QVERIFY(m_tile->opening());
        // Half of the 230 ms opening; a second step of 115 ms completes it.
        advance(115);
        QVERIFY(m_tile->progress() > 0.4 && m_tile->progress() < 0.6);
        advance(115);
        QCOMPARE(m_tile->progress(), 1.0);
        // The curve overshoots on the way and lands on 1.
        QCOMPARE(m_tile->expansion(), 1.0);

        m_tile->setSquareHovered(false);
        // One millisecond before the grace ends nothing has changed. The next one turns opening()
        // off, and only then does the closing time start to count.
        advance(SidebarFlyoutState::CloseGraceMs - 1);
        QVERIFY(m_tile->opening());
        QCOMPARE(m_tile->progress(), 1.0);
        advance(1);
        QVERIFY(!m_tile->opening());
        QVERIFY(m_tile->overlayShown());
        advance(SidebarFlyoutState::DefaultCloseMs - 1);
        QVERIFY(m_tile->overlayShown());
        advance(1);
        QCOMPARE(m_tile->progress(), 0.0);
        QVERIFY(!m_tile->overlayShown());
    }

    void crossingOntoTheFlyoutKeepsItOpen()
    {
        openTile();
        m_tile->setSquareHovered(false);
        // 40 ms is inside the 70 ms grace, so reaching the flyout has to cancel the close that is
        // already pending.
        advance(40);
        m_tile->setFlyoutHovered(true);
        QVERIFY(!m_tile->timerPending());
        advance(1000);
        QVERIFY(m_tile->overlayShown());
        QCOMPARE(m_tile->progress(), 1.0);

        // Back onto the square and off both: closed 70 ms later.
        m_tile->setSquareHovered(true);
        // The square is hovered at this point, so leaving the flyout does not start the grace; the
        // next call does.
        m_tile->setFlyoutHovered(false);
        m_tile->setSquareHovered(false);
        advance(69);
        QVERIFY(m_tile->opening());
        advance(1);
        QVERIFY(!m_tile->opening());
    }

    void comingBackWhileClosingOpensAgain()
    {
        openTile();
        m_tile->setSquareHovered(false);
        advance(70 + 200);
        QVERIFY(!m_tile->opening());
        const double left = m_tile->progress();
        QVERIFY(left > 0 && left < 1);
        m_tile->setSquareHovered(true);
        QVERIFY(m_tile->opening());
        QVERIFY(m_tile->overlayShown());
        advance(SidebarFlyoutState::DefaultOpenMs);
        QCOMPARE(m_tile->progress(), 1.0);
    }

    void nothingOpensUntil270MsAfterAScroll()
    {
        m_tracker->noteScrolled();
        advance(100);
        m_tile->setSquareHovered(true);
        QVERIFY(!m_tile->overlayShown());
        // The wait counts from the scroll, not from the pointing: 100 + 169 = 269 ms, and one more
        // opens the tile.
        advance(169);
        QVERIFY(!m_tile->overlayShown());
        advance(1);
        QVERIFY(m_tile->overlayShown());
        QVERIFY(m_tile->opening());
    }

    void aScrollClosesAnOpenFlyoutAtOnceAndItOpensAgainAfterwards()
    {
        openTile();
        m_tile->setFlyoutHovered(true);
        m_tracker->noteScrolled();
        QVERIFY(!m_tile->overlayShown());
        QVERIFY(!m_tile->flyoutHovered());
        QCOMPARE(m_tile->progress(), 0.0);
        // Still pointed at: it comes back once the list has been still long enough.
        advance(30);
        m_tracker->noteScrolled();
        // Counted from the second scroll, which restarts the wait begun 30 ms earlier.
        advance(269);
        QVERIFY(!m_tile->overlayShown());
        advance(1);
        QVERIFY(m_tile->overlayShown());
    }

    void aCutOffTileScrollsIntoViewBeforeItOpens()
    {
        QSignalSpy scrollRequests(m_tile.get(), &SidebarFlyoutState::scrollIntoViewRequested);
        m_tile->setCutOff(true);
        m_tile->setSquareHovered(true);
        QCOMPARE(scrollRequests.count(), 1);
        QVERIFY(!m_tile->overlayShown());

        // The list scrolls for 220 ms; the tile is in view at the end.
        for (int step = 0; step < 11; ++step) {
            // Eleven steps of 20 ms make the 220 ms. The scroll noted in the last step is the one
            // the 270 ms count from.
            advance(20);
            m_tracker->noteScrolled();
        }
        m_tile->setCutOff(false);
        advance(269);
        QVERIFY(!m_tile->overlayShown());
        advance(1);
        QVERIFY(m_tile->overlayShown());
        QCOMPARE(scrollRequests.count(), 1);
    }

    void aTapClosesAtOnce()
    {
        openTile();
        m_tile->setFlyoutHovered(true);
        // Skips both the grace and the closing run, although square and flyout still count as
        // hovered.
        m_tile->closeNow();
        QVERIFY(!m_tile->overlayShown());
        QVERIFY(!m_tile->opening());
        QCOMPARE(m_tile->progress(), 0.0);
        QVERIFY(!m_tile->timerPending());
    }

    void aRemovedTileLeavesNoTimerBehind()
    {
        openTile();
        m_tile->setSquareHovered(false);
        QVERIFY(m_tile->timerPending());
        // Destroyed with its close still pending; the clock and the tracker live on and must not
        // call into it.
        m_tile.reset();
        advance(2000);
        m_tracker->noteScrolled();
    }

    void theLogoHasNoScrollRules()
    {
        // No scroll tracker is set here, so neither the cut-off flag nor the scroll noted just
        // before holds the opening back.
        SidebarFlyoutState logo(m_clock);
        logo.setOpenDuration(260);
        logo.setCloseDuration(900);
        logo.setCutOff(true);
        m_tracker->noteScrolled();
        logo.setSquareHovered(true);
        QVERIFY(logo.overlayShown());
        advance(260);
        QCOMPARE(logo.progress(), 1.0);
        logo.setSquareHovered(false);
        advance(70 + 899);
        QVERIFY(logo.overlayShown());
        advance(1);
        QVERIFY(!logo.overlayShown());
    }
};

QTEST_GUILESS_MAIN(SidebarFlyoutTest)
#include "sidebar_flyout_test.moc"
