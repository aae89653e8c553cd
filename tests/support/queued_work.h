#pragma once

#include <QCoreApplication>
#include <QEventLoop>

// Lets everything already queued on this thread run, and what that queues in turn: posted events,
// calls queued from other threads, zero timers and sockets that are ready. It never waits for
// time to pass, so after a ManualClock advance it brings out the advance's whole effect on a quiet
// machine as on a loaded one, and a "nothing happened" check after it can fail. (A fixed wait
// instead shows nothing when the machine is slow, and the check passes whatever the code did.)
inline void runQueuedWork()
{
    // Each pass may queue more; no operation of ours chains anywhere near this many.
    for (int pass = 0; pass < 50; ++pass)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}
