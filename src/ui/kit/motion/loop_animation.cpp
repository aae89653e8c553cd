#include "ui/kit/motion/loop_animation.h"

#include "ui/kit/env/kit_context.h"
#include "ui/kit/env/kit_environment.h"

#include <cmath>

LoopAnimation::LoopAnimation(QObject *parent)
    : QObject(parent)
{
}

LoopAnimation::LoopAnimation(KitEnvironment &environment, QObject *parent)
    : QObject(parent)
{
    useEnvironment(&environment);
}

void LoopAnimation::useEnvironment(KitEnvironment *environment)
{
    m_environmentSought = true;
    m_environment = environment;
    if (environment)
        connect(environment, &KitEnvironment::animationClockChanged, this, &LoopAnimation::followEnvironmentClock);
}

LoopAnimation::LoopAnimation(AnimationClock &clock, int periodMs, bool smooth, QObject *parent)
    : QObject(parent)
    , m_ownClock(&clock)
    , m_usesOwnClock(true)
    , m_periodMs(periodMs)
    , m_smooth(smooth)
{
}

LoopAnimation::~LoopAnimation()
{
    // No signals from a dying object: only leave the clock.
    if (m_registeredOn)
        m_registeredOn->removeListener(this, m_smooth);
}

void LoopAnimation::setPeriod(int periodMs)
{
    if (periodMs == m_periodMs)
        return;
    m_periodMs = periodMs;
    Q_EMIT periodChanged();
}

void LoopAnimation::setSmooth(bool smooth)
{
    if (smooth == m_smooth)
        return;
    // The clock counts smooth users: a running loop re-registers under its new flag.
    if (m_registeredOn) {
        m_registeredOn->removeListener(this, m_smooth);
        m_registeredOn->addListener(this, smooth);
    }
    m_smooth = smooth;
    Q_EMIT smoothChanged();
}

void LoopAnimation::setRunning(bool running)
{
    if (running)
        start();
    else
        stop();
}

void LoopAnimation::start()
{
    AnimationClock *clock = targetClock();
    if (m_registeredOn || !clock)
        return;
    m_registeredOn = clock;
    clock->addListener(this, m_smooth);
    Q_EMIT runningChanged();
    Q_EMIT statusChanged(Forward);
}

void LoopAnimation::stop()
{
    if (!m_registeredOn)
        return;
    AnimationClock *clock = m_registeredOn;
    m_registeredOn = nullptr;
    clock->removeListener(this, m_smooth);
    Q_EMIT runningChanged();
    Q_EMIT statusChanged(Completed);
}

void LoopAnimation::animationTick(double dtSeconds)
{
    // A loop without a length stands still rather than dividing by zero.
    if (m_periodMs <= 0)
        return;
    const double step = dtSeconds * 1'000'000.0 / (double(m_periodMs) * 1000.0);
    double phase = std::fmod(m_phase + step, 1.0);
    if (phase < 0.0)
        phase += 1.0;
    if (phase >= 1.0)
        phase = 0.0;
    m_phase = phase;
    Q_EMIT phaseChanged();
}

AnimationClock *LoopAnimation::targetClock()
{
    if (m_usesOwnClock)
        return m_ownClock.data();
    // The engine is known once the loop runs in a view; it is looked up then, once.
    if (!m_environmentSought) {
        KitContext *kit = KitContext::of(this);
        useEnvironment(kit ? &kit->environment() : nullptr);
    }
    return m_environment ? m_environment->animationClock() : nullptr;
}

void LoopAnimation::followEnvironmentClock()
{
    // The old clock is still alive while this signal runs.
    if (!m_registeredOn)
        return;
    m_registeredOn->removeListener(this, m_smooth);
    m_registeredOn = m_environment->animationClock();
    m_registeredOn->addListener(this, m_smooth);
}
