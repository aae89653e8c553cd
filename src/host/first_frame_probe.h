#pragma once

#include <QObject>
#include <QString>

class QQuickWindow;

// Hooks on the first frame, set through the environment. TALLOWEN_UPDATE_STARTED=FILE is the
// updater's: the installer that just put this version in place waits for FILE to appear before it
// lets go of the old version. Development hooks: TALLOWEN_SCREENSHOT=FILE saves the first frame the
// window shows and quits; TALLOWEN_REPORT_EVENTS=1 prints "first-frame" on standard output when
// that frame is on screen, and "raised" when a later start raised the window (the start-up
// benchmark and the host tests read these lines).
class FirstFrameProbe : public QObject
{
    Q_OBJECT
public:
    explicit FirstFrameProbe(QQuickWindow *window);

    void windowRaised();

private:
    void onFrameSwapped();

    QQuickWindow *m_window;
    QString m_screenshotPath;
    QString m_updateStartedPath;
    bool m_report = false;
    bool m_seen = false;
};
