/*
 * Filters the key presses of the window this item sits in and moves focus itself on Tab and
 * Shift+Tab. itemChange() follows the item from window to window and watchWindow() moves the
 * filter along, so one window at most is filtered. eventFilter() then asks nextInside() for the
 * target within the parent item.
 */
#include "focus_trap.h"

#include <QKeyEvent>
#include <QQuickWindow>

FocusTrap::FocusTrap(QQuickItem *parent)
    : QQuickItem(parent)
{
}

FocusTrap::~FocusTrap()
{
    // The QPointer is null if the window was destroyed first.
    if (m_window)
        m_window->removeEventFilter(this);
}

void FocusTrap::itemChange(ItemChange change, const ItemChangeData &value)
{
    // The window is null when the item leaves a scene, which just removes the filter.
    if (change == ItemSceneChange)
        watchWindow(value.window);
    QQuickItem::itemChange(change, value);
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

QQuickItem *FocusTrap::nextInside(QQuickItem *scope, QQuickItem *from, bool forward)
{
    if (!scope || !from)
        return nullptr;
    // The window's focus chain runs through every item once before it comes back round.
    QQuickItem *next = from;
    for (;;) {
        next = next->nextItemInFocusChain(forward);
        // Back at the start after a full round: the scope has no other control.
        if (!next || next == from)
            return nullptr;
        if (scope->isAncestorOf(next))
            return next;
    }
}

bool FocusTrap::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window || event->type() != QEvent::KeyPress || !isEnabled())
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    // Shift+Tab can arrive as Key_Backtab or as Key_Tab with Shift held.
    const bool backward = key->key() == Qt::Key_Backtab
                          || (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
    if (key->key() != Qt::Key_Tab && !backward)
        return false;
    QQuickItem *scope = parentItem();
    QQuickItem *focused = m_window->activeFocusItem();
    // isAncestorOf() is false for the item itself, so the scope is compared separately.
    if (!scope || !focused || (focused != scope && !scope->isAncestorOf(focused)))
        return false;
    if (QQuickItem *next = nextInside(scope, focused, !backward))
        next->forceActiveFocus(backward ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    // Swallowed even when nothing else can take focus; otherwise a lone control would lose it to
    // the window's own Tab handling.
    return true;
}
