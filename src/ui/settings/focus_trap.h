#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QKeyEvent;
class QQuickWindow;

// Keeps Tab and Shift+Tab among the controls of the item it is placed in while the focus is
// there: a gate or a dialog over the app must not hand the keyboard to the controls it covers,
// which would take the keys the gate holds back. Tab past the last control comes round to the
// first. It sees the window's key events before the focused control, whose own Tab handling
// would otherwise move the focus anywhere in the window.
class FocusTrap : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit FocusTrap(QQuickItem *parent = nullptr);
    ~FocusTrap() override;

    // The control Tab (forward) or Shift+Tab reaches from `from` inside `scope`; null when the
    // scope holds no other control.
    static QQuickItem *nextInside(QQuickItem *scope, QQuickItem *from, bool forward);

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchWindow(QQuickWindow *window);

    QPointer<QQuickWindow> m_window;
};
