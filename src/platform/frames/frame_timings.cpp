#include "platform/frames/frame_timings.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QQuickWindow>

// What the render thread touches. A call from the render thread may be under way while the UI
// thread destroys the FrameTimings (a view torn down while its window draws): the call keeps the
// collector alive, and finds the owner gone instead of posting to a dead object.
struct FrameTimings::Collector {
    QElapsedTimer clock;
    qint64 started = -1; // render thread only
    QMutex lock;
    FrameTimings *owner = nullptr; // under lock; none once detached
    FrameTimingBatch pending;      // under lock
    bool deliveryQueued = false;   // under lock

    qint64 nowUs() const { return clock.nsecsElapsed() / 1000; }
};

FrameTimings::FrameTimings(QQuickWindow *window, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_collector(std::make_shared<Collector>())
{
    qRegisterMetaType<FrameTimingBatch>();
    m_collector->clock.start();
    m_collector->owner = this;
    if (!window)
        return;
    // Direct: these run on the render thread, which must not wait for the UI thread.
    const std::shared_ptr<Collector> collector = m_collector;
    connect(window, &QQuickWindow::beforeSynchronizing, this, [collector] {
        collector->started = collector->nowUs();
    }, Qt::DirectConnection);
    connect(window, &QQuickWindow::frameSwapped, this, [collector] {
        if (collector->started < 0)
            return;
        const FrameTiming timing{collector->started, collector->nowUs()};
        collector->started = -1;
        QMutexLocker locker(&collector->lock);
        if (!collector->owner)
            return;
        collector->pending.append(timing);
        if (collector->deliveryQueued)
            return;
        collector->deliveryQueued = true;
        // Posted while the owner is known to live; a call posted before it goes is dropped with it.
        QMetaObject::invokeMethod(collector->owner, &FrameTimings::deliver, Qt::QueuedConnection);
    }, Qt::DirectConnection);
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
    QMutexLocker locker(&m_collector->lock);
    m_collector->owner = nullptr;
    m_collector->pending.clear();
}

void FrameTimings::deliver()
{
    FrameTimingBatch batch;
    {
        QMutexLocker locker(&m_collector->lock);
        batch.swap(m_collector->pending);
        m_collector->deliveryQueued = false;
    }
    if (!batch.isEmpty())
        Q_EMIT reported(batch);
}
