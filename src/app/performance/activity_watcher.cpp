#include "app/performance/activity_watcher.h"

#include <QEvent>
#include <QGuiApplication>

namespace {

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::NativeGesture:
        return true;
    default:
        return false;
    }
}

} // namespace

ActivityWatcher::ActivityWatcher(Clock &clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_lastActivity(clock.nowMs())
{
}

ActivityWatcher::~ActivityWatcher()
{
    if (m_window)
        m_window->removeEventFilter(this);
    m_clock.cancel(m_idleTimer);
}

bool ActivityWatcher::install(QWindow *window)
{
    if (m_installed)
        return false;
    m_installed = true;
    if (window) {
        m_window = window;
        window->installEventFilter(this);
        connect(window, &QWindow::visibilityChanged, this, &ActivityWatcher::onWindowVisibility);
    }
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this, &ActivityWatcher::onApplicationStateChanged);
    markActive();
    return true;
}

bool ActivityWatcher::eventFilter(QObject *watched, QEvent *event)
{
    if (isUserInput(event->type()))
        markActive();
    // Only watching: every event goes on to the window as usual.
    return QObject::eventFilter(watched, event);
}

void ActivityWatcher::markActive()
{
    const qint64 now = m_clock.nowMs();
    if (m_idleTimer && now - m_lastActivity < RestartGapMs && m_active)
        return;
    m_lastActivity = now;
    m_clock.cancel(m_idleTimer);
    armIdleTimer(IdleMs);
    reevaluate();
}

void ActivityWatcher::armIdleTimer(qint64 delayMs)
{
    m_idleTimer = m_clock.singleShot(delayMs, this, [this] {
        m_idleTimer = 0;
        // The system's timers for long waits may come a little early: the rest of the wait goes on
        // a timer again, or the watcher would stay active until the next input.
        const qint64 left = IdleMs - (m_clock.nowMs() - m_lastActivity);
        if (left > 0) {
            armIdleTimer(left);
            return;
        }
        reevaluate();
    });
}

void ActivityWatcher::onApplicationStateChanged(Qt::ApplicationState state)
{
    setInFront(state == Qt::ApplicationActive, m_windowShown);
}

void ActivityWatcher::onWindowVisibility(QWindow::Visibility visibility)
{
    setInFront(m_applicationActive, visibility != QWindow::Minimized && visibility != QWindow::Hidden);
}

void ActivityWatcher::setInFront(bool applicationActive, bool windowShown)
{
    m_applicationActive = applicationActive;
    m_windowShown = windowShown;
    // Being in front (again) counts as activity; leaving it ends the activity at once.
    if (m_applicationActive && m_windowShown)
        markActive();
    else
        reevaluate();
}

void ActivityWatcher::reevaluate()
{
    const bool value = m_applicationActive && m_windowShown && m_clock.nowMs() - m_lastActivity < IdleMs;
    if (value == m_active)
        return;
    m_active = value;
    Q_EMIT activeChanged(value);
}
