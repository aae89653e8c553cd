#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>

class QKeyEvent;
class QQuickWindow;

// Space plays and pauses from anywhere in the app, except where Space means something else: in a
// text field, under an open dialog or pop-over, on a focused control (a button, tile or slider that
// Tab moves to, or anything that tells the accessibility bus it is a button, tick box or link,
// presses or moves itself with Space) and with Ctrl or Alt held. It sees every key event of the
// window before the focused item does. A Space it takes goes no further; only the press (not a
// repeat or the release) triggers.
class SpaceKeyHandler : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The shell's own focus node: its focus never counts as a button's.
    Q_PROPERTY(QQuickItem *rootFocus READ rootFocus WRITE setRootFocus NOTIFY rootFocusChanged)

public:
    explicit SpaceKeyHandler(QObject *parent = nullptr);
    ~SpaceKeyHandler() override;

    QQuickItem *rootFocus() const { return m_rootFocus; }
    void setRootFocus(QQuickItem *item);

    // Whether the handler takes this event, given the window's focused item.
    bool takes(const QKeyEvent &event, QQuickItem *focused) const;

Q_SIGNALS:
    void rootFocusChanged();
    void triggered();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchWindow(QQuickWindow *window);
    bool popupOpen() const;

    QPointer<QQuickItem> m_rootFocus;
    QPointer<QQuickWindow> m_window;
};
