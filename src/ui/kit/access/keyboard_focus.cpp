#include "ui/kit/access/keyboard_focus.h"

#include <QQuickItem>
#include <QQuickWindow>

QQuickItem *KeyboardFocus::holder(const QQuickWindow *window)
{
    if (!window)
        return nullptr;
    QQuickItem *root = window->contentItem();
    if (QQuickItem *active = window->activeFocusItem(); active && active != root)
        return active;
    // Each focus scope remembers the one of its items that has the focus; the chain of them from
    // the window's root ends at the item the keys go to.
    QQuickItem *item = root;
    while (item && item->isFocusScope() && item->scopedFocusItem())
        item = item->scopedFocusItem();
    return item == root ? nullptr : item;
}

bool KeyboardFocus::isWithin(const QQuickItem *scope)
{
    if (!scope)
        return false;
    const QQuickItem *focused = holder(scope->window());
    return focused && (focused == scope || scope->isAncestorOf(focused));
}
