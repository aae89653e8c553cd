#pragma once

#include "core/time/clock.h"

#include <QObject>
#include <QPointer>
#include <QWindow>

// Whether anybody is watching: active while the app is in front and the last pointer or key
// input, or the return to the front, is under 45 s old. Decorative motion rests while it is not.
// It watches the window's input through an event filter that never takes an event. The app's
// runtime holds the watcher of its window.
class ActivityWatcher : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool active READ active NOTIFY activeChanged)

public:
    static constexpr qint64 IdleMs = 45'000;
    // While active, at most one restart of the idle timer a second: input events come in floods.
    static constexpr qint64 RestartGapMs = 1'000;

    explicit ActivityWatcher(Clock &clock = Clock::system(), QObject *parent = nullptr);
    ~ActivityWatcher() override;

    // Watches the window's input and the application's state from now on; once. False when it
    // was installed before.
    bool install(QWindow *window);
    bool installed() const { return m_installed; }

    bool active() const { return m_active; }
    // Notes activity now.
    void markActive();
    // The application's state as the platform reports it: only the active state is in front.
    void onApplicationStateChanged(Qt::ApplicationState state);

Q_SIGNALS:
    void activeChanged(bool active);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onWindowVisibility(QWindow::Visibility visibility);
    void setInFront(bool applicationActive, bool windowShown);
    void reevaluate();
    void armIdleTimer(qint64 delayMs);

    Clock &m_clock;
    QPointer<QWindow> m_window;
    bool m_active = true;
    // Until the platform reports otherwise the app counts as in front: it was just started.
    bool m_applicationActive = true;
    bool m_windowShown = true;
    qint64 m_lastActivity;
    Clock::TimerId m_idleTimer = 0;
    bool m_installed = false;
};
