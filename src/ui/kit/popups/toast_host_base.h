#pragma once

#include "core/time/clock.h"

#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// The window's messenger: shows one short message at a time, for 4 s, with an optional "Undo".
// A new message sends the current one away first; the view's exit animation reports its end
// through exitFinished(), and the waiting message follows.
class ToastHostBase : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString message READ message NOTIFY toastChanged)
    Q_PROPERTY(bool hasAction READ hasAction NOTIFY toastChanged)
    // True while the current toast should be on screen; false starts its exit.
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)
    // A toast is on screen or leaving.
    Q_PROPERTY(bool active READ active NOTIFY toastChanged)

public:
    static constexpr qint64 ShowMs = 4000;

    // Times its toasts on the clock of its engine's kit.
    explicit ToastHostBase(QQuickItem *parent = nullptr);
    // On a clock of the caller's own.
    explicit ToastHostBase(Clock &clock, QQuickItem *parent = nullptr);
    ~ToastHostBase() override;

    // The messenger of the window the item is in; null without one.
    static ToastHostBase *forItem(QQuickItem *item);

    QString message() const { return m_current ? m_current->message : QString(); }
    bool hasAction() const { return m_current && bool(m_current->undo); }
    bool shown() const { return m_shown; }
    bool active() const { return m_current.has_value(); }

    void show(const QString &message, std::function<void()> undo = {});
    Q_INVOKABLE void showMessage(const QString &message) { show(message); }

    // "Undo" pressed: runs the action once and sends the toast away.
    Q_INVOKABLE void triggerUndo();
    // Sends the current toast away.
    Q_INVOKABLE void dismiss();
    // The exit animation has ended.
    Q_INVOKABLE void exitFinished();

Q_SIGNALS:
    void toastChanged();
    void shownChanged();

private:
    struct Toast
    {
        QString message;
        std::function<void()> undo;
    };

    void present(Toast toast);
    void setShown(bool shown);
    void cancelTimer();

    std::optional<Toast> m_current;
    std::optional<Toast> m_waiting;
    bool m_shown = false;
    Clock *m_ownClock = nullptr;
    Clock *m_timerClock = nullptr;
    Clock::TimerId m_timer = 0;
};
