#include "support/manual_clock.h"

ManualClock::ManualClock(qint64 startMs)
    : m_now(startMs)
{
}

Clock::TimerId ManualClock::singleShot(qint64 delayMs, QObject *context, std::function<void()> callback)
{
    const TimerId id = m_nextId++;
    Timer timer;
    timer.context = context;
    timer.hasContext = context != nullptr;
    timer.callback = std::move(callback);
    m_timers.emplace(std::make_tuple(m_now + std::max<qint64>(0, delayMs), id), std::move(timer));
    return id;
}

void ManualClock::cancel(TimerId id)
{
    for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
        if (std::get<1>(it->first) == id) {
            m_timers.erase(it);
            return;
        }
    }
}

void ManualClock::advance(qint64 ms)
{
    const qint64 target = m_now + std::max<qint64>(0, ms);
    while (!m_timers.empty()) {
        auto first = m_timers.begin();
        const qint64 due = std::get<0>(first->first);
        if (due > target)
            break;
        Timer timer = std::move(first->second);
        m_timers.erase(first);
        m_now = std::max(m_now, due);
        if (timer.hasContext && !timer.context)
            continue;
        timer.callback();
    }
    m_now = std::max(m_now, target);
}

void ManualClock::setNow(qint64 ms)
{
    if (ms > m_now)
        advance(ms - m_now);
    else
        m_now = ms;
}

qint64 ManualClock::nextDueMs() const
{
    return m_timers.empty() ? -1 : std::get<0>(m_timers.begin()->first);
}
