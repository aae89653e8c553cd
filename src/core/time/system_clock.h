#pragma once

#include "core/time/clock.h"

#include <QHash>

class QTimer;

// Wall-clock time and Qt timers on the calling thread's event loop.
class SystemClock final : public Clock
{
public:
    SystemClock();
    ~SystemClock() override;

    qint64 nowMs() const override;
    TimerId singleShot(qint64 delayMs, QObject *context, std::function<void()> callback) override;
    void cancel(TimerId id) override;

private:
    QObject m_owner;
    QHash<TimerId, QTimer *> m_timers;
    TimerId m_nextId = 1;
};
