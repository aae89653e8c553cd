#pragma once

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSize>
#include <QString>

#include <memory>

class AppStore;

// The app's real root view (the shell, the gates, the overlay layer) over a store, shown in a
// window of its own, for screen tests. The test imports the QML plugins it needs.
class RootView
{
public:
    explicit RootView(AppStore &store, QSize size = QSize(1360, 860));
    // The frosted glass's own blur renders from a texture of the page background; the window stops
    // rendering before the items it draws go.
    ~RootView();

    RootView(const RootView &) = delete;
    RootView &operator=(const RootView &) = delete;

    bool isValid() const { return root != nullptr; }
    // The first item of that objectName in the window, or null.
    QQuickItem *item(const QString &name) const;

    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
};
