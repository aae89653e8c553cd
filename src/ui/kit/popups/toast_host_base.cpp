/*
 * Runs toasts through a cycle: present() makes one current and starts its timer, the timer or
 * dismiss() clears the shown flag, and exitFinished() drops it and presents the waiting one. A
 * leaving toast stays current until exitFinished() is called, so a view that never reports its end
 * holds up all later messages.
 */
#include "ui/kit/popups/toast_host_base.h"

#include "ui/kit/env/kit_context.h"

#include <QQuickWindow>

ToastHostBase::ToastHostBase(QQuickItem *parent)
    : QQuickItem(parent)
{
}

// Only the address is kept, so the clock must outlive this host.
ToastHostBase::ToastHostBase(Clock &clock, QQuickItem *parent)
    : QQuickItem(parent)
    , m_ownClock(&clock)
{
}

ToastHostBase::~ToastHostBase()
{
    cancelTimer();
}

ToastHostBase *ToastHostBase::forItem(QQuickItem *item)
{
    if (!item || !item->window())
        return nullptr;
    QQuickItem *root = item->window()->contentItem();
    if (auto *host = qobject_cast<ToastHostBase *>(root))
        return host;
    // findChild follows QObject ownership and does not test the root itself, hence the check
    // before it.
    if (auto *host = root->findChild<ToastHostBase *>())
        return host;
    // A root view that is only placed in the window (not owned by it) holds its host in the item
    // tree alone.
    QList<QQuickItem *> level = root->childItems();
    // Goes breadth first, so the host nearest the root wins.
    while (!level.isEmpty()) {
        QList<QQuickItem *> next;
        for (QQuickItem *child : level) {
            if (auto *host = qobject_cast<ToastHostBase *>(child))
                return host;
            next.append(child->childItems());
        }
        level = std::move(next);
    }
    return nullptr;
}

void ToastHostBase::show(const QString &message, std::function<void()> undo)
{
    Toast toast{message, std::move(undo)};
    // Also taken while the current toast is leaving. With A on screen, showing B and then C
    // replaces B, whose undo never runs, and C follows A.
    if (!m_current) {
        present(std::move(toast));
        return;
    }
    // The newest message wins; an older one still waiting is dropped.
    m_waiting = std::move(toast);
    dismiss();
}

void ToastHostBase::triggerUndo()
{
    if (!m_current || !m_shown || !m_current->undo)
        return;
    // Taking the action out makes a second press fail the check above and turns hasAction false.
    // It runs last, from a local, so it may itself show a message, which then waits for this
    // toast's exit.
    const std::function<void()> undo = std::exchange(m_current->undo, {});
    Q_EMIT toastChanged();
    dismiss();
    undo();
}

void ToastHostBase::dismiss()
{
    cancelTimer();
    setShown(false);
}

void ToastHostBase::exitFinished()
{
    // An end reported twice, or while the toast is still shown, changes nothing.
    if (!m_current || m_shown)
        return;
    m_current.reset();
    if (m_waiting) {
        // The slot is emptied before presenting, because a handler of the signals sent there may
        // queue another message.
        Toast next = std::move(*m_waiting);
        m_waiting.reset();
        present(std::move(next));
    } else {
        Q_EMIT toastChanged();
    }
}

void ToastHostBase::present(Toast toast)
{
    m_current = std::move(toast);
    // Sent before the shown flag rises, so the view has the new text when its entry starts.
    Q_EMIT toastChanged();
    setShown(true);
    cancelTimer();
    // Remembered because a timer id is only meaningful to the clock that issued it.
    m_timerClock = m_ownClock ? m_ownClock : &KitContext::clockOf(this);
    m_timer = m_timerClock->singleShot(ShowMs, this, [this] {
        m_timer = 0;
        setShown(false);
    });
}

void ToastHostBase::setShown(bool shown)
{
    if (m_shown == shown)
        return;
    m_shown = shown;
    Q_EMIT shownChanged();
}

void ToastHostBase::cancelTimer()
{
    // Zero means no timer is pending; the clock may still be null then.
    if (m_timer)
        m_timerClock->cancel(std::exchange(m_timer, 0));
}
