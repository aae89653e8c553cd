#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

// Keeps Tab and Shift+Tab inside a dialog, menu or pop-over while it shows: from its last control
// Tab goes round to its first, and from anywhere outside it Tab comes back in. Put one inside the
// overlay's root item; it acts while that item is visible and `enabled` holds.
class FocusTrap : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled NOTIFY enabledChanged)

public:
    explicit FocusTrap(QObject *parent = nullptr);
    ~FocusTrap() override;

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    // The control Tab (forward) or Shift+Tab moves to from `from` without leaving `scope`; from
    // outside the scope, its first (or last) control. Null when the scope holds none.
    static QQuickItem *nextWithin(QQuickItem *scope, QQuickItem *from, bool forward);

    void classBegin() override {}
    // Declared inside the overlay's root item, that item is this object's parent once the
    // declaration is done.
    void componentComplete() override;

Q_SIGNALS:
    void enabledChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchWindow(QQuickWindow *window);
    bool isActiveIn(const QQuickWindow *window) const;
    // The one trap of the window that moves the focus on a Tab.
    static FocusTrap *actingIn(QQuickWindow *window);

    QPointer<QQuickItem> m_scope;
    QPointer<QQuickWindow> m_window;
    bool m_enabled = true;
};
