#include "welcome_greeting_run.h"

#include "ui/kit/env/kit_context.h"
#include "ui/kit/paint/welcome_animation_painter.h"

#include <algorithm>

WelcomeGreetingRun::WelcomeGreetingRun(QObject *parent)
    : QObject(parent)
{
}

WelcomeGreetingRun::WelcomeGreetingRun(Clock &clock, QObject *parent)
    : QObject(parent)
{
    start(clock);
}

WelcomeGreetingRun::~WelcomeGreetingRun() = default;

void WelcomeGreetingRun::componentComplete()
{
    if (!m_clock)
        start(KitContext::clockOf(this));
}

double WelcomeGreetingRun::duration() const
{
    return WelcomeAnimationPainter::Duration;
}

void WelcomeGreetingRun::start(Clock &clock)
{
    m_clock = &clock;
    m_startMs = clock.nowMs();
    m_timer = std::make_unique<ClockRepeatingTimer>(clock);
    m_timer->start(FrameMs, [this] { tick(); });
    Q_EMIT runningChanged();
}

void WelcomeGreetingRun::tick()
{
    const double elapsed = std::clamp((m_clock->nowMs() - m_startMs) / 1000.0, 0.0, duration());
    if (elapsed != m_elapsed) {
        m_elapsed = elapsed;
        Q_EMIT elapsedChanged();
    }
    if (m_elapsed < duration())
        return;
    m_timer.reset();
    Q_EMIT runningChanged();
    Q_EMIT finished();
}
