#include "welcome_greeting_run.h"

#include "ui/kit/env/kit_context.h"
#include "ui/kit/paint/welcome_animation_painter.h"

#include <QQuickItem>
#include <QQuickWindow>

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
    if (m_clock)
        return;
    // Timed from the first frame that shows it: a start that keeps the window busy for a few
    // seconds must not use the greeting up before anyone sees it.
    auto *item = qobject_cast<QQuickItem *>(parent());
    if (!item) {
        start(KitContext::clockOf(this));
        return;
    }
    if (item->window()) {
        startWithTheNextFrameOf(item->window());
        return;
    }
    connect(item, &QQuickItem::windowChanged, this, [this](QQuickWindow *window) {
        if (window && !m_clock && !m_frameWait)
            startWithTheNextFrameOf(window);
    });
}

void WelcomeGreetingRun::startWithTheNextFrameOf(QQuickWindow *window)
{
    m_frameWait = connect(window, &QQuickWindow::afterAnimating, this, [this] {
        disconnect(m_frameWait);
        if (!m_clock)
            start(KitContext::clockOf(this));
    });
    window->update();
}

double WelcomeGreetingRun::duration() const
{
    return WelcomeAnimationPainter::Duration;
}

void WelcomeGreetingRun::start(Clock &clock)
{
    m_clock = &clock;
    m_lastMs = clock.nowMs();
    m_timer = std::make_unique<ClockRepeatingTimer>(clock);
    m_timer->start(FrameMs, [this] { tick(); });
    Q_EMIT runningChanged();
}

void WelcomeGreetingRun::tick()
{
    const qint64 now = m_clock->nowMs();
    m_playedMs += std::clamp<qint64>(now - m_lastMs, 0, MaxStepMs);
    m_lastMs = now;
    const double elapsed = std::min(m_playedMs / 1000.0, duration());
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
