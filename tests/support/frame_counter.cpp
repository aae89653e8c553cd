#include "support/frame_counter.h"

#include "support/manual_clock.h"

#include <QElapsedTimer>
#include <QQuickWindow>
#include <QTest>

namespace {
constexpr qint64 StepMs = 50;
constexpr int RealStepMs = 10;
} // namespace

FrameCounter::FrameCounter(QQuickWindow *window)
    : m_window(window)
{
    // Direct: counted on the render thread as each frame begins.
    connect(window, &QQuickWindow::beforeSynchronizing, this, [this] { ++m_count; }, Qt::DirectConnection);
}

int FrameCounter::framesOver(ManualClock &clock, qint64 manualMs)
{
    reset();
    for (qint64 done = 0; done < manualMs; done += StepMs) {
        clock.advance(StepMs);
        QTest::qWait(RealStepMs);
    }
    // A frame asked for in the last step is drawn by now.
    QTest::qWait(100);
    return count();
}

bool FrameCounter::settle(ManualClock &clock, int quietMs, int limitMs)
{
    QElapsedTimer real;
    real.start();
    QElapsedTimer quiet;
    quiet.start();
    int seen = count();
    while (real.elapsed() < limitMs) {
        clock.advance(StepMs);
        QTest::qWait(RealStepMs);
        if (count() != seen) {
            seen = count();
            quiet.restart();
        } else if (quiet.elapsed() >= quietMs) {
            return true;
        }
    }
    return false;
}
