#pragma once

#include <QObject>
#include <QPointer>

#include <atomic>

class ManualClock;
class QQuickWindow;

// Counts the frames a window begins to draw (each synchronisation of its scene), from whichever
// thread renders them: a frame already under way when counting starts is not one of them.
class FrameCounter : public QObject
{
    Q_OBJECT
public:
    explicit FrameCounter(QQuickWindow *window);

    int count() const { return m_count.load(); }
    void reset() { m_count = 0; }

    // Runs the app for `manualMs` of `clock` (the kit's timers) in small steps, letting real time
    // pass beside it for the toolkit's own animations; the frames drawn meanwhile.
    int framesOver(ManualClock &clock, qint64 manualMs);
    // Lets the window finish what it started (entrances, fades, the picture of a background that
    // came to rest): true once `quietMs` of real time and of `clock` went by without a frame,
    // false when frames still come after `limitMs`.
    bool settle(ManualClock &clock, int quietMs = 1000, int limitMs = 15000);

private:
    QPointer<QQuickWindow> m_window;
    std::atomic_int m_count = 0;
};
