#pragma once

#include "core/time/clock.h"

#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The one low-rate clock behind every continuous decorative motion: 24 ticks a second, 30 while a
// smooth user is registered, and no timer at all while nobody listens. Each tick hands every
// listener the time since the previous tick, capped so that a stalled event loop never makes
// animations jump.
class AnimationClock : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The kit's clock comes from KitEnvironment")

public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void animationTick(double dtSeconds) = 0;
    };

    static constexpr qint64 NormalPeriodUs = 41'666;
    static constexpr qint64 SmoothPeriodUs = 33'333;
    static constexpr double MaxStepSeconds = 0.1;

    explicit AnimationClock(Clock &clock, QObject *parent = nullptr);
    ~AnimationClock() override;

    // The same listener may be registered more than once; each add is undone by one remove with
    // the same smooth flag.
    void addListener(Listener *listener, bool smooth = false);
    void removeListener(Listener *listener, bool smooth = false);

    Clock &clock() const { return m_clock; }
    std::optional<qint64> periodUs() const { return m_periodUs; }
    bool isTimerActive() const { return m_timer != 0; }
    bool isStopwatchRunning() const { return m_stopwatchRunning; }
    int listenerCount() const { return int(m_listeners.size()); }
    int smoothCount() const { return m_smoothCount; }

private:
    void retime();
    void scheduleTick();
    void tick();

    Clock &m_clock;
    QObject m_guard;
    QList<Listener *> m_listeners;
    int m_smoothCount = 0;
    std::optional<qint64> m_periodUs;
    Clock::TimerId m_timer = 0;
    // The timer runs on whole milliseconds: tick n is due at origin + n periods, rounded up, so the
    // rate stays exact on average.
    qint64 m_timerOriginMs = 0;
    bool m_stopwatchRunning = false;
    qint64 m_stopwatchStartMs = 0;
};
