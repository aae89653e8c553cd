#pragma once

#include <QObject>
#include <QPointer>

#include <algorithm>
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
    // The frames the window's content asked for: each exposure of the window (another window
    // that covered it went away) may be drawn without being asked.
    int asked() const { return std::max(0, m_count.load() - m_exposures); }
    void reset()
    {
        m_count = 0;
        m_exposures = 0;
    }

    // Runs the app for `manualMs` of `clock` (the kit's timers) in small steps, letting real time
    // pass beside it for the toolkit's own animations; the frames the content asked for meanwhile.
    int framesOver(ManualClock &clock, qint64 manualMs);
    // Lets the window finish what it started (entrances, fades, the picture of a background that
    // came to rest): true once `quietMs` of real time and of `clock` (or three times the longest
    // gap between its frames, when longer) went by without a frame asked for, false when frames
    // still come after `limitMs`.
    bool settle(ManualClock &clock, int quietMs = 1000, int limitMs = 20000);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QQuickWindow> m_window;
    std::atomic_int m_count = 0;
    int m_exposures = 0; // UI thread
};
