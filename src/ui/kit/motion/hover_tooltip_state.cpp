/*
 * Drives a tooltip through two independent one-shot timers, one for the wait before showing and
 * one for the next animation frame. Pointer events start or cancel the wait; when it fires, the
 * state becomes shown and the appearance runs towards 1, and leaving runs it back towards 0. Lift,
 * scale and opacity are all computed from that one appearance value. Each timer id must be
 * cancelled on the clock that issued it, so a running timer is stopped before its clock pointer is
 * replaced.
 */
#include "ui/kit/motion/hover_tooltip_state.h"

#include "ui/kit/env/kit_context.h"
#include "ui/kit/env/kit_environment.h"
#include "ui/kit/motion/cubic_bezier.h"

#include <algorithm>
#include <cmath>

HoverTooltipState::HoverTooltipState(QObject *parent)
    : QObject(parent)
    , m_riseCurve(cubicBezier(0.175, 0.885, 0.32, 1.275))
    , m_fadeCurve(cubicBezier(0, 0, 0.58, 1))
{
}

HoverTooltipState::~HoverTooltipState()
{
    // Nothing fires after the tooltip has gone.
    if (m_showTimer)
        m_timerClock->cancel(m_showTimer);
    if (m_frameTimer)
        m_animationClock->cancel(m_frameTimer);
}

void HoverTooltipState::setWaitDuration(int ms)
{
    if (ms == m_waitMs)
        return;
    m_waitMs = ms;
    Q_EMIT waitDurationChanged();
}

double HoverTooltipState::lift() const
{
    // The rise curve overshoots 1 near its end, so the lift runs from 6 to slightly below 0 before
    // settling at 0.
    return (1.0 - m_riseCurve.valueForProgress(m_appearance)) * 6.0;
}

double HoverTooltipState::bubbleScale() const
{
    return 0.78 + 0.22 * m_riseCurve.valueForProgress(m_appearance);
}

double HoverTooltipState::bubbleOpacity() const
{
    return std::clamp(m_fadeCurve.valueForProgress(m_appearance), 0.0, 1.0);
}

void HoverTooltipState::pointerEntered()
{
    cancelShowTimer();
    m_timerClock = &KitContext::clockOf(this);
    m_showTimer = m_timerClock->singleShot(m_waitMs, &m_guard, [this] {
        // Cleared before the signal, because waiting() reads this id.
        m_showTimer = 0;
        Q_EMIT waitingChanged();
        show();
    });
    Q_EMIT waitingChanged();
}

void HoverTooltipState::pointerExited()
{
    cancelShowTimer();
    // The fade-out runs with reduce motion too: only the appearance is skipped.
    if (m_shown)
        animateTo(0.0);
}

void HoverTooltipState::pointerPressed()
{
    cancelShowTimer();
    if (m_shown) {
        stopAnimation();
        setAppearance(0.0);
        setShown(false);
    }
}

void HoverTooltipState::cancelShowTimer()
{
    if (!m_showTimer)
        return;
    m_timerClock->cancel(m_showTimer);
    m_showTimer = 0;
    Q_EMIT waitingChanged();
}

void HoverTooltipState::show()
{
    setShown(true);
    const KitContext *kit = KitContext::of(this);
    if (kit && kit->environment().reduceMotion()) {
        stopAnimation();
        setAppearance(1.0);
    } else {
        animateTo(1.0);
    }
}

void HoverTooltipState::animateTo(double target)
{
    stopAnimation();
    // Already at the target, so no run starts. Leaving before the first rise frame lands here with
    // both values 0, and frame() then hides the tooltip at once.
    if (m_appearance == target) {
        frame();
        return;
    }
    m_animationClock = &KitContext::clockOf(this);
    m_animating = true;
    m_from = m_appearance;
    m_target = target;
    m_startMs = m_animationClock->nowMs();
    scheduleFrame();
}

void HoverTooltipState::stopAnimation()
{
    m_animating = false;
    if (m_frameTimer) {
        m_animationClock->cancel(m_frameTimer);
        m_frameTimer = 0;
    }
}

void HoverTooltipState::scheduleFrame()
{
    // Frame by frame, and one last frame exactly at the end.
    const double fullMs = m_target > m_from ? RiseMs : FadeMs;
    // Rounded up so that progress has reached 1 when the last frame fires. A full rise has frames
    // at 16, 32 up to 96 ms, then one at 110.
    const qint64 endMs = m_startMs + qint64(std::ceil(fullMs * std::abs(m_target - m_from)));
    const qint64 delay = std::clamp<qint64>(endMs - m_animationClock->nowMs(), 1, FrameMs);
    m_frameTimer = m_animationClock->singleShot(delay, &m_guard, [this] {
        m_frameTimer = 0;
        frame();
    });
}

void HoverTooltipState::frame()
{
    if (m_animating) {
        // A partial run takes its share of the full duration, as from its own starting point.
        const double fullMs = m_target > m_from ? RiseMs : FadeMs;
        const double distance = std::abs(m_target - m_from);
        const double elapsed = double(m_animationClock->nowMs() - m_startMs);
        // Leaving at appearance 0.5 gives a distance of 0.5 and a fade of 130 ms. The distance is
        // never 0 here, since animateTo() returns early for equal values.
        const double progress = std::min(1.0, elapsed / (fullMs * distance));
        setAppearance(m_from + (m_target - m_from) * progress);
        if (progress < 1.0) {
            scheduleFrame();
            return;
        }
        m_animating = false;
    }
    // The exact comparison works because a finished fade computes m_from - m_from, which is
    // exactly 0.
    if (m_appearance == 0.0)
        setShown(false);
}

void HoverTooltipState::setAppearance(double value)
{
    if (value == m_appearance)
        return;
    m_appearance = value;
    Q_EMIT appearanceChanged();
}

void HoverTooltipState::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    Q_EMIT shownChanged();
}
