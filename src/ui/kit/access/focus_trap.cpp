#include "ui/kit/access/focus_trap.h"

#include <QKeyEvent>

namespace {

bool within(const QQuickItem *scope, const QQuickItem *item)
{
    return item && (item == scope || scope->isAncestorOf(item));
}

// Every trap alive, oldest first: a dialog over a gate is made after the gate.
QList<FocusTrap *> &traps()
{
    static QList<FocusTrap *> all;
    return all;
}

} // namespace

bool FocusTrap::isActiveIn(const QQuickWindow *window) const
{
    return m_enabled && m_scope && m_scope->isVisible() && m_window == window;
}

FocusTrap *FocusTrap::actingIn(QQuickWindow *window)
{
    // The innermost trap around the focus keeps it; with the focus outside them all, the newest
    // trap that shows takes it in. So a dialog over a gate holds Tab, not the gate under it.
    QQuickItem *focused = window->activeFocusItem();
    FocusTrap *around = nullptr;
    FocusTrap *newest = nullptr;
    for (FocusTrap *trap : std::as_const(traps())) {
        if (!trap->isActiveIn(window))
            continue;
        newest = trap;
        if (within(trap->m_scope, focused) && (!around || around->m_scope->isAncestorOf(trap->m_scope)))
            around = trap;
    }
    return around ? around : newest;
}

FocusTrap::FocusTrap(QObject *parent)
    : QObject(parent)
{
    traps().append(this);
}

void FocusTrap::componentComplete()
{
    m_scope = qobject_cast<QQuickItem *>(parent());
    if (m_scope) {
        connect(m_scope, &QQuickItem::windowChanged, this, &FocusTrap::watchWindow);
        watchWindow(m_scope->window());
    }
}

FocusTrap::~FocusTrap()
{
    traps().removeOne(this);
    if (m_window)
        m_window->removeEventFilter(this);
}

void FocusTrap::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    Q_EMIT enabledChanged();
}

void FocusTrap::watchWindow(QQuickWindow *window)
{
    if (m_window == window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
}

QQuickItem *FocusTrap::nextWithin(QQuickItem *scope, QQuickItem *from, bool forward)
{
    if (!scope)
        return nullptr;
    QQuickItem *start = within(scope, from) ? from : scope;
    QQuickItem *at = start;
    // The window's chain goes round; it leads back into the scope unless the scope has no control.
    for (int step = 0; step < 100000; ++step) {
        at = at->nextItemInFocusChain(forward);
        if (!at || at == start)
            return nullptr;
        if (at != scope && scope->isAncestorOf(at))
            return at;
    }
    return nullptr;
}

bool FocusTrap::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window || event->type() != QEvent::KeyPress || !m_enabled || !m_scope || !m_scope->isVisible())
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<const QKeyEvent *>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    const bool backward = key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
    if (!backward && key->key() != Qt::Key_Tab)
        return false;
    if (actingIn(m_window) != this)
        return false;
    QQuickItem *focused = m_window->activeFocusItem();
    QQuickItem *next = nextWithin(m_scope, focused, !backward);
    // With one control inside, Tab stays on it rather than leaving for the app underneath.
    if (!next)
        return within(m_scope, focused);
    next->forceActiveFocus(backward ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    return true;
}
