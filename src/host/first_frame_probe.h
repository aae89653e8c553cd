#pragma once

#include <QObject>
#include <QString>

#include <atomic>

class QQuickWindow;

// Hooks on the window's first frames, set through the environment. TALLOWEN_UPDATE_STARTED=FILE is
// the updater's: the installer that just put this version in place waits for FILE to appear before
// it lets go of the old version, and it appears with the first frame. Development hooks:
// TALLOWEN_SCREENSHOT=FILE saves the first frame of the app's own view (past its start view) and
// quits; TALLOWEN_REPORT_EVENTS=1 prints on standard output "first-frame" when the first frame is on
// screen, "app-shown" when the first frame of the app's own view is, "frame" for every frame drawn,
// and "raised" when a later start raised the window (the benchmarks and the host tests read these
// lines).
class FirstFrameProbe : public QObject
{
    Q_OBJECT
public:
    explicit FirstFrameProbe(QQuickWindow *window);

    void windowRaised();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // `appFrame`: the frame's scene was taken from the items after the app's view was in place.
    void onFrameSwapped(bool appFrame);
    // Thread-safe: the frame reports come from the render thread.
    void report(const char *line) const;

    QQuickWindow *m_window;
    QString m_screenshotPath;
    QString m_updateStartedPath;
    bool m_report = false;
    bool m_seen = false;
    // The app's own view is in the window (set on the UI thread), and the scene being drawn was
    // taken after that (set on the render thread as the scene is synchronised).
    std::atomic_bool m_appShown = false;
    std::atomic_bool m_appInScene = false;
    std::atomic_bool m_firstReported = false; // render thread
    std::atomic_bool m_appShownReported = false; // render thread
    bool m_appShownSeen = false;
};
