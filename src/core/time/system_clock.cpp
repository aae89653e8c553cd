/*
 * Runs each single shot as a QTimer, listed under its id until it fires or is cancelled.
 */
#include "core/time/system_clock.h"

#include <QDateTime>
#include <QTimer>

#include <algorithm>
#include <limits>

SystemClock::SystemClock() = default;

SystemClock::~SystemClock()
{
    // A deleted timer leaves its parent's child list, so m_owner does not delete it again.
    qDeleteAll(m_timers);
}

qint64 SystemClock::nowMs() const
{
    return QDateTime::currentMSecsSinceEpoch();
}

Clock::TimerId SystemClock::singleShot(qint64 delayMs, QObject *context, std::function<void()> callback)
{
    // Ids start at 1, so ClockRepeatingTimer can use 0 for "no timer".
    const TimerId id = m_nextId++;
    auto *timer = new QTimer(&m_owner);
    timer->setSingleShot(true);
    // Short intervals drive fades and ticks, where coarse timers would be audible and visible.
    timer->setTimerType(delayMs < 2000 ? Qt::PreciseTimer : Qt::CoarseTimer);
    m_timers.insert(id, timer);
    const QPointer<QObject> guard(context);
    const bool hasContext = context != nullptr;
    QObject::connect(timer, &QTimer::timeout, &m_owner, [this, id, timer, guard, hasContext, callback = std::move(callback)] {
        // Removed before the callback runs, so a cancel() of this id from inside it does nothing.
        // The timer is still emitting its signal, hence deleteLater.
        m_timers.remove(id);
        timer->deleteLater();
        // The guard is null both for a destroyed context and for none given; only the first must
        // silence the callback.
        if (hasContext && !guard)
            return;
        callback();
    });
    timer->start(int(std::clamp<qint64>(delayMs, 0, std::numeric_limits<int>::max())));
    return id;
}

void SystemClock::cancel(TimerId id)
{
    if (QTimer *timer = m_timers.take(id)) {
        timer->stop();
        timer->deleteLater();
    }
}
