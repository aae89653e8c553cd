/*
 * Turns short waits into zero-delay Qt timers that move the time on when they fire; m_waiting
 * decides whether a fired timer still counts.
 */
#include "fuzz_clock.h"

#include <QTimer>

Clock::TimerId FuzzClock::singleShot(qint64 delayMs, QObject *context, std::function<void()> callback)
{
    const TimerId id = m_next++;
    if (delayMs >= LongWaitMs)
        return id;
    const QPointer<QObject> guard(context);
    const bool hasContext = context != nullptr;
    m_waiting.insert(id);
    QTimer::singleShot(0, [this, id, delayMs, guard, hasContext, callback = std::move(callback)] {
        // A cancelled wait, or one whose context has died, neither calls back nor moves the time.
        if (!m_waiting.remove(id) || (hasContext && !guard))
            return;
        m_now += qMax<qint64>(0, delayMs);
        callback();
    });
    return id;
}

void FuzzClock::cancel(TimerId id)
{
    m_waiting.remove(id);
}
