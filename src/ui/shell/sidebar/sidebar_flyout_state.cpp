#include "sidebar_flyout_state.h"

#include "sidebar_scroll_tracker.h"
#include "ui/kit/env/kit_context.h"
#include "ui/kit/motion/cubic_bezier.h"

#include <algorithm>
#include <cmath>

SidebarFlyoutState::SidebarFlyoutState(QObject *parent)
    : QObject(parent)
    , m_forwardCurve(cubicBezier(0.175, 0.885, 0.32, 1.275))
    , m_backCurve(cubicBezier(0.55, 0.055, 0.675, 0.19))
{
}

SidebarFlyoutState::SidebarFlyoutState(Clock &clock, QObject *parent)
    : SidebarFlyoutState(parent)
{
    m_ownClock = &clock;
}

Clock &SidebarFlyoutState::clock() const
{
    return m_ownClock ? *m_ownClock : KitContext::clockOf(this);
}

SidebarFlyoutState::~SidebarFlyoutState()
{
    // Nothing fires once the tile has gone.
    if (m_timer)
        m_timerClock->cancel(m_timer);
    if (m_frameTimer)
        m_frameClock->cancel(m_frameTimer);
}

void SidebarFlyoutState::setSquareHovered(bool hovered)
{
    if (hovered == m_squareHovered)
        return;
    m_squareHovered = hovered;
    Q_EMIT hoverChanged();
    evaluate();
}

void SidebarFlyoutState::setFlyoutHovered(bool hovered)
{
    if (hovered == m_flyoutHovered)
        return;
    m_flyoutHovered = hovered;
    Q_EMIT hoverChanged();
    evaluate();
}

void SidebarFlyoutState::setCutOff(bool cutOff)
{
    if (cutOff == m_cutOff)
        return;
    m_cutOff = cutOff;
    Q_EMIT cutOffChanged();
}

void SidebarFlyoutState::setScrollTracker(SidebarScrollTracker *tracker)
{
    if (tracker == m_tracker)
        return;
    disconnect(m_trackerConnection);
    m_tracker = tracker;
    if (m_tracker)
        m_trackerConnection = connect(m_tracker, &SidebarScrollTracker::scrolled, this, &SidebarFlyoutState::onListScrolled);
    Q_EMIT scrollTrackerChanged();
}

void SidebarFlyoutState::setOpenDuration(int ms)
{
    if (ms == m_openMs)
        return;
    m_openMs = std::max(1, ms);
    Q_EMIT durationsChanged();
}

void SidebarFlyoutState::setCloseDuration(int ms)
{
    if (ms == m_closeMs)
        return;
    m_closeMs = std::max(1, ms);
    Q_EMIT durationsChanged();
}

double SidebarFlyoutState::expansion() const
{
    return (m_opening ? m_forwardCurve : m_backCurve).valueForProgress(m_progress);
}

void SidebarFlyoutState::evaluate()
{
    cancelTimer();
    if (!m_squareHovered && !m_flyoutHovered) {
        startTimer(CloseGraceMs, [this] { runBack(); });
        return;
    }
    if (m_tracker) {
        const qint64 now = clock().nowMs();
        const qint64 last = m_tracker->lastScrollMs();
        if (now - last < ScrollQuietMs) {
            startTimer(last + ReopenAfterScrollMs - now, [this] { evaluate(); });
            return;
        }
    }
    if (!m_overlayShown) {
        if (m_tracker && m_cutOff) {
            // The scroll that follows evaluates again once it has settled.
            Q_EMIT scrollIntoViewRequested();
            return;
        }
        setOverlayShown(true);
    }
    runForward();
}

void SidebarFlyoutState::onListScrolled()
{
    if (m_overlayShown) {
        if (m_flyoutHovered) {
            m_flyoutHovered = false;
            Q_EMIT hoverChanged();
        }
        stopAnimation();
        setOpening(false);
        setProgress(0.0);
        setOverlayShown(false);
    }
    if (m_squareHovered)
        evaluate();
}

void SidebarFlyoutState::closeNow()
{
    cancelTimer();
    if (m_flyoutHovered) {
        m_flyoutHovered = false;
        Q_EMIT hoverChanged();
    }
    stopAnimation();
    setOpening(false);
    setProgress(0.0);
    setOverlayShown(false);
}

void SidebarFlyoutState::startTimer(qint64 delayMs, std::function<void()> callback)
{
    m_timerClock = &clock();
    m_timer = m_timerClock->singleShot(std::max<qint64>(delayMs, 0), &m_guard, [this, callback = std::move(callback)] {
        m_timer = 0;
        Q_EMIT timerPendingChanged();
        callback();
    });
    Q_EMIT timerPendingChanged();
}

void SidebarFlyoutState::cancelTimer()
{
    if (!m_timer)
        return;
    m_timerClock->cancel(m_timer);
    m_timer = 0;
    Q_EMIT timerPendingChanged();
}

void SidebarFlyoutState::runForward()
{
    setOpening(true);
    animate(true);
}

void SidebarFlyoutState::runBack()
{
    if (!m_overlayShown)
        return;
    setOpening(false);
    animate(false);
}

void SidebarFlyoutState::animate(bool forward)
{
    const double target = forward ? 1.0 : 0.0;
    if (m_animating && m_target == target)
        return; // already on its way there
    stopAnimation();
    if (m_progress == target) {
        frame();
        return;
    }
    m_frameClock = &clock();
    m_animating = true;
    m_target = target;
    m_from = m_progress;
    m_startMs = m_frameClock->nowMs();
    scheduleFrame();
}

void SidebarFlyoutState::stopAnimation()
{
    m_animating = false;
    if (m_frameTimer) {
        m_frameClock->cancel(m_frameTimer);
        m_frameTimer = 0;
    }
}

void SidebarFlyoutState::scheduleFrame()
{
    // Frame by frame, and one last frame exactly at the end.
    const double target = m_opening ? 1.0 : 0.0;
    const double fullMs = m_opening ? m_openMs : m_closeMs;
    const qint64 endMs = m_startMs + qint64(std::ceil(fullMs * std::abs(target - m_from)));
    const qint64 delay = std::clamp<qint64>(endMs - m_frameClock->nowMs(), 1, FrameMs);
    m_frameTimer = m_frameClock->singleShot(delay, &m_guard, [this] {
        m_frameTimer = 0;
        frame();
    });
}

void SidebarFlyoutState::frame()
{
    if (m_animating) {
        // A partial run takes its share of the full duration.
        const double target = m_opening ? 1.0 : 0.0;
        const double fullMs = m_opening ? m_openMs : m_closeMs;
        const double distance = std::abs(target - m_from);
        const double elapsed = double(m_frameClock->nowMs() - m_startMs);
        const double share = std::min(1.0, elapsed / (fullMs * distance));
        setProgress(m_from + (target - m_from) * share);
        if (share < 1.0) {
            scheduleFrame();
            return;
        }
        m_animating = false;
    }
    if (!m_opening && m_progress == 0.0)
        setOverlayShown(false);
}

void SidebarFlyoutState::setProgress(double progress)
{
    if (progress == m_progress)
        return;
    m_progress = progress;
    Q_EMIT progressChanged();
}

void SidebarFlyoutState::setOverlayShown(bool shown)
{
    if (shown == m_overlayShown)
        return;
    m_overlayShown = shown;
    Q_EMIT overlayShownChanged();
}

void SidebarFlyoutState::setOpening(bool opening)
{
    if (opening == m_opening)
        return;
    m_opening = opening;
    Q_EMIT openingChanged();
    Q_EMIT progressChanged(); // the curve changed with the direction
}
