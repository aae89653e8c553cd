#include "platform/frames/frame_timings.h"

#include <QMutexLocker>
#include <QQuickWindow>

FrameTimings::FrameTimings(QQuickWindow *window, QObject *parent)
    : QObject(parent)
    , m_window(window)
{
    qRegisterMetaType<FrameTimingBatch>();
    m_clock.start();
    if (!window)
        return;
    // Direct: these run on the render thread, which must not wait for the UI thread.
    connect(window, &QQuickWindow::beforeSynchronizing, this, &FrameTimings::frameStarted, Qt::DirectConnection);
    connect(window, &QQuickWindow::frameSwapped, this, &FrameTimings::frameSwapped, Qt::DirectConnection);
}

FrameTimings::~FrameTimings()
{
    detach();
}

void FrameTimings::detach()
{
    if (m_window)
        disconnect(m_window, nullptr, this, nullptr);
    m_window.clear();
    QMutexLocker locker(&m_lock);
    m_pending.clear();
}

void FrameTimings::frameStarted()
{
    m_started = nowUs();
}

void FrameTimings::frameSwapped()
{
    if (m_started < 0)
        return;
    const FrameTiming timing{m_started, nowUs()};
    m_started = -1;
    QMutexLocker locker(&m_lock);
    m_pending.append(timing);
    if (m_deliveryQueued)
        return;
    m_deliveryQueued = true;
    QMetaObject::invokeMethod(this, &FrameTimings::deliver, Qt::QueuedConnection);
}

void FrameTimings::deliver()
{
    FrameTimingBatch batch;
    {
        QMutexLocker locker(&m_lock);
        batch.swap(m_pending);
        m_deliveryQueued = false;
    }
    if (!batch.isEmpty())
        Q_EMIT reported(batch);
}
