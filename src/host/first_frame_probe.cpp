#include "host/first_frame_probe.h"

#include "channel/host_interface.h"

#include <QDynamicPropertyChangeEvent>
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
    if (m_screenshotPath.isEmpty() && m_updateStartedPath.isEmpty() && !m_report)
        return;
    m_appShown = window->property(TALLOWEN_APP_SHOWN_PROPERTY).toBool();
    window->installEventFilter(this);
    // Direct: these come on the render thread; with the threaded render loop the UI thread waits
    // while the scene is synchronised, so a scene taken after the app's view came holds it.
    connect(
        window, &QQuickWindow::beforeSynchronizing, this, [this] { m_appInScene = m_appShown.load(); },
        Qt::DirectConnection);
    // The reports are printed here, as the frame is swapped: the UI thread may be busy building
    // the app's views just then.
    connect(
        window, &QQuickWindow::frameSwapped, this,
        [this] {
            const bool appFrame = m_appInScene.load();
            report("frame");
            if (!m_firstReported.exchange(true))
                report("first-frame");
            if (appFrame && !m_appShownReported.exchange(true))
                report("app-shown");
            QMetaObject::invokeMethod(this, [this, appFrame] { onFrameSwapped(appFrame); }, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
}

void FirstFrameProbe::windowRaised()
{
    report("raised");
}

void FirstFrameProbe::report(const char *line) const
{
    if (!m_report)
        return;
    // One write per line, so lines from the two threads never mix.
    const QByteArray text = QByteArray(line) + '\n';
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    std::fflush(stdout);
}

bool FirstFrameProbe::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::DynamicPropertyChange
        && static_cast<QDynamicPropertyChangeEvent *>(event)->propertyName() == TALLOWEN_APP_SHOWN_PROPERTY)
        m_appShown = m_window->property(TALLOWEN_APP_SHOWN_PROPERTY).toBool();
    return QObject::eventFilter(watched, event);
}

void FirstFrameProbe::onFrameSwapped(bool appFrame)
{
    if (!m_seen) {
        m_seen = true;
        if (!m_updateStartedPath.isEmpty()) {
            QFile started(m_updateStartedPath);
            if (!started.open(QIODevice::WriteOnly | QIODevice::Truncate))
                std::fprintf(stderr, "Tallowen could not tell the installer it started: %s\n", qPrintable(started.errorString()));
        }
    }
    if (!appFrame || m_appShownSeen)
        return;
    m_appShownSeen = true;
    if (!m_screenshotPath.isEmpty()) {
        const QImage frame = m_window->grabWindow();
        const bool saved = !frame.isNull() && frame.save(m_screenshotPath);
        if (!saved)
            std::fprintf(stderr, "Tallowen could not save the screenshot to %s\n", qPrintable(m_screenshotPath));
        QTimer::singleShot(0, qApp, [saved] { QCoreApplication::exit(saved ? 0 : 1); });
    }
}
