#include "host/first_frame_probe.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>

FirstFrameProbe::FirstFrameProbe(QQuickWindow *window)
    : QObject(window)
    , m_window(window)
    , m_screenshotPath(qEnvironmentVariable("TALLOWEN_SCREENSHOT"))
    , m_updateStartedPath(qEnvironmentVariable("TALLOWEN_UPDATE_STARTED"))
    , m_report(qEnvironmentVariableIntValue("TALLOWEN_REPORT_EVENTS") == 1)
{
    // Meant for this process only, not for the programs it starts.
    qunsetenv("TALLOWEN_UPDATE_STARTED");
    if (!m_screenshotPath.isEmpty() || !m_updateStartedPath.isEmpty() || m_report)
        connect(window, &QQuickWindow::frameSwapped, this, &FirstFrameProbe::onFrameSwapped, Qt::QueuedConnection);
}

void FirstFrameProbe::windowRaised()
{
    if (m_report) {
        std::fputs("raised\n", stdout);
        std::fflush(stdout);
    }
}

void FirstFrameProbe::onFrameSwapped()
{
    if (m_seen)
        return;
    m_seen = true;
    if (!m_updateStartedPath.isEmpty()) {
        QFile started(m_updateStartedPath);
        if (!started.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::fprintf(stderr, "Tallowen could not tell the installer it started: %s\n", qPrintable(started.errorString()));
    }
    if (m_report) {
        std::fputs("first-frame\n", stdout);
        std::fflush(stdout);
    }
    if (!m_screenshotPath.isEmpty()) {
        const QImage frame = m_window->grabWindow();
        const bool saved = !frame.isNull() && frame.save(m_screenshotPath);
        if (!saved)
            std::fprintf(stderr, "Tallowen could not save the screenshot to %s\n", qPrintable(m_screenshotPath));
        QTimer::singleShot(0, qApp, [saved] { QCoreApplication::exit(saved ? 0 : 1); });
    }
}
