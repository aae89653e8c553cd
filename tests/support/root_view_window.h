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

// The app's real root view (qrc:/Tallowen/Shell/Root.qml) in a window of its own, over a test's
// store, the kit's timers on the test's clock when one is given. `root` is empty when the view
// did not load (the reason is logged). The test's binary imports the QML plugins.
class RootViewWindow
{
public:
    RootViewWindow(AppStore &store, QSize size, Clock *kitClock = nullptr);
    // The frosted glass's own blur renders from a texture of the page background; the window stops
    // rendering before the items it draws go.
    ~RootViewWindow();

    QQuickItem *item(const QString &name) const;
    // A left click on the item, in its middle unless told where (in the item's own coordinates).
    void click(QQuickItem *item, QPointF at = QPointF(-1, -1));

    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
};
