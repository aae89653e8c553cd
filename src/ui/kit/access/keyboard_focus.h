#pragma once

class QQuickItem;
class QQuickWindow;

// Where the keyboard focus of a window lies, whether or not the window has the keyboard right now.
// While another window has it (the user switched away, or a screen reader pressed a control of a
// window in the background) the window names no active focus item, yet its focus scopes still
// know which item gets the keys back: overlays that take the focus and hand it back ask here, so
// the shortcuts work again once the window is active.
class KeyboardFocus
{
public:
    // The item that has the keyboard focus in the window, or that gets it when the window is
    // active again; null when no item does.
    static QQuickItem *holder(const QQuickWindow *window);
    // The holder is `scope` itself or lies inside it.
    static bool isWithin(const QQuickItem *scope);
};
