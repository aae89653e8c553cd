#pragma once

#include "core/time/clock.h"

#include <algorithm>
#include <map>
#include <tuple>

// A clock that only moves when told to. Advancing fires every due timer in order of due time, then
// of creation, with `nowMs()` set to each timer's due time while it runs; timers set by a callback
// that fall inside the advance fire in the same call.
class ManualClock final : public Clock
{
public:
    explicit ManualClock(qint64 startMs = 1'700'000'000'000);

    qint64 nowMs() const override { return m_now; }
    TimerId singleShot(qint64 delayMs, QObject *context, std::function<void()> callback) override;
    void cancel(TimerId id) override;

    void advance(qint64 ms);
    void setNow(qint64 ms);
    // Moves time on without firing anything, as an event loop that stalls does: what fell due
    // meanwhile fires late, with the later time, on the next advance or runDue().
    void stall(qint64 ms) { m_now += std::max<qint64>(0, ms); }
    // Fires what is due now without moving time (timers set with a delay of 0 or less).
    void runDue() { advance(0); }
    int pendingTimers() const { return int(m_timers.size()); }
    // The due time of the next timer, or -1 when none is waiting.
    qint64 nextDueMs() const;

private:
    struct Timer {
        QPointer<QObject> context;
        bool hasContext = false;
        std::function<void()> callback;
    };

    qint64 m_now;
    TimerId m_nextId = 1;
    std::map<std::tuple<qint64, TimerId>, Timer> m_timers;
};
