#include "ui/kit/motion/animation_clock.h"

#include <algorithm>

AnimationClock::AnimationClock(Clock &clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
{
}

AnimationClock::~AnimationClock()
{
    if (m_timer)
        m_clock.cancel(m_timer);
}

void AnimationClock::addListener(Listener *listener, bool smooth)
{
    m_listeners.append(listener);
    if (smooth)
        ++m_smoothCount;
    retime();
}

void AnimationClock::removeListener(Listener *listener, bool smooth)
{
    const qsizetype index = m_listeners.indexOf(listener);
    if (index >= 0)
        m_listeners.removeAt(index);
    if (smooth)
        --m_smoothCount;
    retime();
}

void AnimationClock::retime()
{
    std::optional<qint64> wanted;
    if (!m_listeners.isEmpty())
        wanted = m_smoothCount < 1 ? NormalPeriodUs : SmoothPeriodUs;
    if (wanted == m_periodUs)
        return;
    if (m_timer) {
        m_clock.cancel(m_timer);
        m_timer = 0;
    }
    m_periodUs = wanted;
    if (!wanted) {
        m_stopwatchRunning = false;
        return;
    }
    // A change of rate keeps measuring from the last tick; only an idle clock starts afresh.
    if (!m_stopwatchRunning) {
        m_stopwatchRunning = true;
        m_stopwatchStartMs = m_clock.nowMs();
    }
    m_timerOriginMs = m_clock.nowMs();
    scheduleTick();
}

void AnimationClock::scheduleTick()
{
    const qint64 now = m_clock.nowMs();
    const qint64 period = *m_periodUs;
    // The first due tick after now; ticks missed during a stall are skipped, not caught up.
    const qint64 next = (now - m_timerOriginMs) * 1000 / period + 1;
    const qint64 dueMs = m_timerOriginMs + (next * period + 999) / 1000;
    m_timer = m_clock.singleShot(std::max<qint64>(1, dueMs - now), &m_guard, [this] {
        m_timer = 0;
        scheduleTick();
        tick();
    });
}

void AnimationClock::tick()
{
    const qint64 now = m_clock.nowMs();
    const double dt = std::clamp(double(now - m_stopwatchStartMs) / 1000.0, 0.0, MaxStepSeconds);
    m_stopwatchStartMs = now;
    // Listeners added by a listener wait for the next tick. One removed during this tick is not
    // called any more: its owner may already be gone.
    const QList<Listener *> listeners = m_listeners;
    for (Listener *listener : listeners) {
        if (m_listeners.contains(listener))
            listener->animationTick(dt);
    }
}
