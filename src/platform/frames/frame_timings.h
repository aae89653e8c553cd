#pragma once

#include "platform/frames/frame_timing.h"

#include <QObject>
#include <QPointer>

#include <memory>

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
    struct Collector;

    void deliver();

    QPointer<QQuickWindow> m_window;
    // Shared with the render thread's calls, which may still be running when this object goes.
    std::shared_ptr<Collector> m_collector;
};
