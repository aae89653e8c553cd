#pragma once

#include <QtGlobal>

#include <optional>

class QQuickWindow;

// Holds frame production to a steady grid of 60 frames a second, whatever the display's refresh
// rate. The slot rules decide, for a frame offered at a time, whether it is drawn or skipped.
//
// Qt Quick offers no hook where a frame could be refused before it is produced: its render loop
// draws whenever the scene changed, as fast as the swap chain takes frames. So on a real window
// the cap is applied where the frames are throttled, in the swap interval: install() asks the
// window's surface to wait for as many refreshes per frame as the slot rules let through on that
// display (two at 120 or 144 Hz, four at 240 Hz, one at 60 Hz). The rules themselves are kept
// whole, and stay the measure the swap interval is taken from.
class FramePacer
{
public:
    static constexpr qint64 SlotUs = 16'666;
    static constexpr qint64 EarlyToleranceUs = 1'500;
    static constexpr int MaxSkipsInARow = 3;
    static constexpr qint64 LateReanchorUs = 16'666;
    static constexpr qint64 EarlyReanchorUs = 33'332;
    static constexpr int WatchdogPeriodMs = 500;
    static constexpr qint64 StallLimitUs = 1'000'000;

    // A frame offered at `nowUs` (the pacer's monotonic time): true when it begins, false when it
    // is skipped as too early (its draw is skipped too; the caller asks for another frame).
    bool beginFrame(qint64 nowUs);
    // Whether the frame now being produced is drawn.
    bool drawFrame() const { return !m_skipping; }
    // The periodic check: true when frames are wanted but none came for longer than the stall
    // limit; the slot grid is then dropped and the caller asks the engine for a frame directly.
    bool watchdog(qint64 nowUs, bool framesWanted);

    std::optional<qint64> nextSlot() const { return m_nextSlot; }
    int skipsInARow() const { return m_skipsInARow; }
    qint64 lastFrame() const { return m_lastFrame; }

    // Refreshes per drawn frame on a display of `refreshHz`: the most whole refreshes that still
    // land a frame on every slot, counting a refresh that comes up to the early tolerance before
    // its slot as on it. 1 for an unknown rate.
    static int swapIntervalFor(double refreshHz);

    // Applies the pacer to the app's window once: the swap interval of the window's display, set
    // before the window's surface exists. False when it was installed before, or the window cannot
    // be paced (no window, or its surface already made): frames then run unpaced. The app's
    // runtime holds the pacer of its window.
    bool install(QQuickWindow *window);
    bool installed() const { return m_installed; }
    int swapInterval() const { return m_swapInterval; }

private:
    std::optional<qint64> m_nextSlot;
    int m_skipsInARow = 0;
    bool m_skipping = false;
    qint64 m_lastFrame = 0;
    bool m_installed = false;
    int m_swapInterval = 1;
};
