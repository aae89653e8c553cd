#include "explore_trending_pill_state.h"

#include "ui/kit/env/kit_context.h"
#include "ui/kit/paint/page_open_math.h"

#include <cmath>
#include <numbers>

using M = PageOpenMath;

ExploreTrendingPillState::ExploreTrendingPillState(QObject *parent)
    : QObject(parent)
{
}

ExploreTrendingPillState::ExploreTrendingPillState(Clock &clock, QObject *parent)
    : QObject(parent)
    , m_clock(&clock)
{
}

Clock &ExploreTrendingPillState::clock() const
{
    return m_clock ? *m_clock : KitContext::clockOf(this);
}

ExploreTrendingPillState::~ExploreTrendingPillState() = default;

void ExploreTrendingPillState::setIndex(int index)
{
    index = (index == 0 || index == 1) ? index : -1;
    if (index == m_index)
        return;
    m_index = index;
    Q_EMIT inputsChanged();
    rebuild();
}

void ExploreTrendingPillState::setMotion(bool on)
{
    if (on == m_motion)
        return;
    m_motion = on;
    Q_EMIT inputsChanged();
    rebuild();
}

void ExploreTrendingPillState::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    restUnseenNudge();
    Q_EMIT inputsChanged();
}

void ExploreTrendingPillState::setUserActive(bool active)
{
    if (active == m_userActive)
        return;
    m_userActive = active;
    restUnseenNudge();
    Q_EMIT inputsChanged();
}

void ExploreTrendingPillState::restUnseenNudge()
{
    // A pulse nobody sees (the pill hidden, under a gate or off stage, or nobody watching) would
    // still draw every frame of it; it ends at once, and the timer brings the next one.
    if (!m_nudgeRunning || (m_shown && m_userActive))
        return;
    m_nudgeRunning = false;
    m_nudgeProgress = 1;
    Q_EMIT nudgeStopped();
    Q_EMIT nudgeChanged();
}

void ExploreTrendingPillState::rebuild()
{
    updateSelection();
    updateNudge();
}

void ExploreTrendingPillState::updateSelection()
{
    if (m_index == m_selected)
        return;
    if (m_index >= 0) {
        if (m_selected < 0 || !m_motion) {
            // From no selection, or without motion, the indicator jumps.
            m_slideStart = m_slideTarget = m_index;
            m_slideProgress = 1;
            m_sliding = false;
        } else {
            m_slideStart = indicatorPosition();
            m_slideTarget = m_index;
            m_slideProgress = 0;
            m_sliding = true;
            Q_EMIT slideStarted();
        }
        if (m_index == 0)
            ++m_exploreCount;
        else
            ++m_trendingCount;
    }
    m_selected = m_index;
    Q_EMIT selectionChanged();
    Q_EMIT indicatorChanged();
}

void ExploreTrendingPillState::updateNudge()
{
    if (m_selected != 0 || !m_motion) {
        if (m_nudgeTimer) {
            m_nudgeTimer.reset();
            Q_EMIT nudgeChanged();
        }
        const bool wasResting = !m_nudgeRunning && m_nudgeProgress == 1;
        m_nudgeRunning = false;
        m_nudgeProgress = 1;
        if (!wasResting) {
            Q_EMIT nudgeStopped();
            Q_EMIT nudgeChanged();
        }
        return;
    }
    if (m_nudgeTimer)
        return;
    m_nudgeTimer = std::make_unique<ClockRepeatingTimer>(clock());
    nudge();
    m_nudgeTimer->start(NudgeIntervalMs, [this] { nudge(); });
    Q_EMIT nudgeChanged();
}

void ExploreTrendingPillState::nudge()
{
    if (!m_shown || m_nudgeRunning || !m_userActive)
        return;
    m_nudgeRunning = true;
    m_nudgeProgress = 0;
    Q_EMIT nudgeStarted();
    Q_EMIT nudgeChanged();
}

bool ExploreTrendingPillState::nudgeTimerActive() const
{
    return m_nudgeTimer && m_nudgeTimer->isActive();
}

void ExploreTrendingPillState::setNudgeProgress(double progress)
{
    if (progress == m_nudgeProgress)
        return;
    m_nudgeProgress = progress;
    Q_EMIT nudgeChanged();
}

void ExploreTrendingPillState::setNudgeRunning(bool running)
{
    if (running == m_nudgeRunning)
        return;
    m_nudgeRunning = running;
    if (!running)
        m_nudgeProgress = 1;
    Q_EMIT nudgeChanged();
}

void ExploreTrendingPillState::setSlideProgress(double progress)
{
    progress = M::clamp01(progress);
    if (progress == m_slideProgress)
        return;
    m_slideProgress = progress;
    if (progress >= 1)
        m_sliding = false;
    Q_EMIT indicatorChanged();
}

double ExploreTrendingPillState::indicatorPosition() const
{
    return m_slideStart + (m_slideTarget - m_slideStart) * M::liftEase(m_slideProgress);
}

double ExploreTrendingPillState::stretch() const
{
    if (!m_sliding || m_slideStart == m_slideTarget)
        return 0;
    return MaxStretch * std::sin(std::numbers::pi * m_slideProgress);
}

double ExploreTrendingPillState::indicatorLeft() const
{
    const bool movingRight = m_slideTarget > m_slideStart;
    return TabWidth * indicatorPosition() - (movingRight ? 0 : stretch());
}

QColor ExploreTrendingPillState::indicatorColourA() const
{
    return M::mix(QColor(0xE8A35F), QColor(0x6FAE8F), M::clamp01(indicatorPosition()));
}

QColor ExploreTrendingPillState::indicatorColourB() const
{
    return M::mix(QColor(0xD9806C), QColor(0xA9CF6A), M::clamp01(indicatorPosition()));
}

double ExploreTrendingPillState::exploreCover() const
{
    return m_selected < 0 ? 0 : M::clamp01((1 - indicatorPosition() - 0.3) / 0.4);
}

double ExploreTrendingPillState::trendingCover() const
{
    return m_selected < 0 ? 0 : M::clamp01((indicatorPosition() - 0.3) / 0.4);
}
