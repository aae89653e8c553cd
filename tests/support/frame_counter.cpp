#include "support/frame_counter.h"

#include "support/manual_clock.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>

namespace {
constexpr qint64 StepMs = 50;
constexpr int RealStepMs = 10;
} // namespace

FrameCounter::FrameCounter(QQuickWindow *window)
    : m_window(window)
{
    // Direct: counted on the render thread as each frame begins.
    connect(window, &QQuickWindow::beforeSynchronizing, this, [this] { ++m_count; }, Qt::DirectConnection);
    window->installEventFilter(this);
}

bool FrameCounter::eventFilter(QObject *watched, QEvent *event)
{
    // The tests share one display: another test's window opening or closing over this one
    // exposes it again.
    if (watched == m_window && event->type() == QEvent::Expose && m_window->isExposed())
        ++m_exposures;
    return QObject::eventFilter(watched, event);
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
    return asked();
}

bool FrameCounter::settle(ManualClock &clock, int quietMs, int limitMs)
{
    QElapsedTimer real;
    real.start();
    QElapsedTimer quiet;
    quiet.start();
    int seen = asked();
    // On a busy machine the steps of what the shell finishes (a picture taken, a texture made)
    // come far apart: the quiet asked for grows with the longest gap seen between frames.
    qint64 longestGap = 0;
    while (real.elapsed() < limitMs) {
        clock.advance(StepMs);
        QTest::qWait(RealStepMs);
        if (asked() != seen) {
            seen = asked();
            longestGap = std::max(longestGap, quiet.elapsed());
            quiet.restart();
        } else if (quiet.elapsed() >= std::max<qint64>(quietMs, 3 * longestGap)) {
            return true;
        }
    }
    return false;
}
