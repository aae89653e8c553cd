#pragma once

#include "channel/binary_messenger.h"
#include "channel/method_channel.h"

#include <QObject>
#include <QStringList>

#include <memory>

class QQmlEngine;
class WindowBridge;
class QQuickItem;
class QQuickWindow;

// Everything the app module runs inside the host's window: the QML engine, the root view and the
// app's end of the window channel. Lives until the application quits.
class AppRuntime : public QObject
{
    Q_OBJECT
public:
    AppRuntime(QQuickWindow *window, const QStringList &arguments);
    ~AppRuntime() override;

    // Builds the root view; false (with a message on stderr) when it cannot be loaded.
    bool start();

    MessengerEndpoint &messenger() { return m_appEnd; }
    MethodChannel &windowChannel() { return *m_channel; }
    WindowBridge &windowBridge() { return *m_bridge; }
    bool hostFullscreen() const;

private:

    QQuickWindow *m_window;
    QStringList m_arguments; // passed through from the host; "--gallery" is the app's one option
    MessengerEndpoint m_appEnd;
    std::unique_ptr<MethodChannel> m_channel;
    std::unique_ptr<WindowBridge> m_bridge;
    std::unique_ptr<QQmlEngine> m_engine;
    QQuickItem *m_root = nullptr;
};
