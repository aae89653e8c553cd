#pragma once

#include <QPointF>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSize>
#include <QString>

#include <memory>

class AppStore;
class Clock;
class WindowBridge;

// The screen tests' window: the app's real root view (qrc:/Tallowen/Shell/Root.qml) in a window of
// its own over a test's store, the kit's timers on the test's clock when one is given, and the
// window commands going to `bridge` (nowhere without one). `root` is empty when the view did not
// load (the reason is logged). The test's binary imports the QML plugins.
class RootViewWindow
{
public:
    explicit RootViewWindow(AppStore &store, QSize size = QSize(1280, 800), Clock *kitClock = nullptr,
                            WindowBridge *bridge = nullptr);
    // The views go first, while the window still draws, as when the app closes.
    ~RootViewWindow();

    // The first item named `name` (its objectName) in the window; null when there is none.
    QQuickItem *item(const QString &name) const;
    // A left click on the item, in its middle unless told where (in the item's own coordinates).
    void click(QQuickItem *item, QPointF at = QPointF(-1, -1));
    // A left click in the middle of the item named `name`; false when there is none.
    bool click(const QString &name);
    // Waits for the window to draw a frame begun after the call: whatever changed before it is on
    // screen once this returns true.
    bool waitForFrame(int timeoutMs = 5000);

    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
};

// The scene position of the middle of an item.
QPoint centreOf(QQuickItem *item);
