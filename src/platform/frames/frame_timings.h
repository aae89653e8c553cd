#pragma once

#include "platform/frames/frame_timing.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QObject>
#include <QPointer>

class QQuickWindow;

// Reports how long the window's frames take, in batches on the UI thread. The scene graph's
// signals come on the render thread (or the UI thread with the basic render loop); the frames are
// collected under a lock and handed over with one queued call for however many arrived meanwhile.
class FrameTimings : public QObject
{
    Q_OBJECT
public:
    explicit FrameTimings(QQuickWindow *window, QObject *parent = nullptr);
    ~FrameTimings() override;

    // Stops listening to the window; frames collected but not yet reported are dropped.
    void detach();

Q_SIGNALS:
    void reported(const FrameTimingBatch &batch);

private:
    void frameStarted();
    void frameSwapped();
    void deliver();
    qint64 nowUs() const { return m_clock.nsecsElapsed() / 1000; }

    QPointer<QQuickWindow> m_window;
    QElapsedTimer m_clock;
    QMutex m_lock;
    qint64 m_started = -1; // render thread only
    FrameTimingBatch m_pending; // under m_lock
    bool m_deliveryQueued = false; // under m_lock
};
