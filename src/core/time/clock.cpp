/*
 * Provides the shared system clock and a repeating timer made of single shots, where each tick
 * sets up the next.
 */
#include "core/time/clock.h"

#include "core/time/system_clock.h"

Clock &Clock::system()
{
    static SystemClock clock;
    return clock;
}

ClockRepeatingTimer::ClockRepeatingTimer(Clock &clock)
    : m_clock(clock)
{
}

ClockRepeatingTimer::~ClockRepeatingTimer()
{
    stop();
}

void ClockRepeatingTimer::start(qint64 intervalMs, std::function<void()> callback)
{
    // Drops the pending tick first, so a restart never leaves two chains of ticks running.
    stop();
    m_intervalMs = intervalMs;
    m_callback = std::move(callback);
    m_active = true;
    schedule();
}

void ClockRepeatingTimer::stop()
{
    if (m_timer)
        m_clock.cancel(m_timer);
    m_timer = 0;
    m_active = false;
}

void ClockRepeatingTimer::schedule()
{
    m_timer = m_clock.singleShot(m_intervalMs, &m_guard, [this] {
        m_timer = 0;
        if (!m_active)
            return;
        // Set up before the callback runs, so the callback's own duration is not added to the
        // interval.
        schedule();
        // The callback may stop or restart the timer; the next tick is already set up either way.
        const auto callback = m_callback;
        // The copy is called because a start() inside the callback replaces m_callback.
        callback();
    });
}
