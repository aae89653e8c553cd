#pragma once

#include "app/store/app_store.h"
#include "support/manual_clock.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSize>

#include <memory>

// The real root view (Tallowen.Shell's Root.qml) over a store, in a window of its own; with a clock,
// the kit's timers run on it. The test binary imports the QML modules it loads.
class ShellWindow
{
public:
    explicit ShellWindow(AppStore &store, QSize size = QSize(1280, 800), ManualClock *clock = nullptr);
    // The window stops drawing before the views go: the frosted glass draws from a texture of the
    // page background.
    ~ShellWindow();

    QQuickItem *item(const QString &name) const;

    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
};
