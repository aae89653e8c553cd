#pragma once

#include "core/time/clock.h"

#include <QSet>

// The clock of the targets that run real operations: short waits (a gap between two requests, a
// pause before a retry) pass at once, on the next turn of the event loop, with the time moved on
// by the wait; long ones (the time-outs) never come. So an operation ends as soon as its answers
// are in, whatever the machine's speed, and the same input always takes the same path.
class FuzzClock final : public Clock
{
public:
    static constexpr qint64 LongWaitMs = 5000;

    qint64 nowMs() const override { return m_now; }
    TimerId singleShot(qint64 delayMs, QObject *context, std::function<void()> callback) override;
    void cancel(TimerId id) override;

private:
    qint64 m_now = 1'767'225'600'000; // 2026-01-01
    TimerId m_next = 1;
    QSet<TimerId> m_waiting; // short waits not run yet
};
