#pragma once

#include "channel/binary_messenger.h"
#include "channel/method_channel.h"

#include <QObject>
#include <QStringList>
#include <QUrl>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class AppComposition;
class AppStore;
class PlayerBridgeAdapter;
class FrameTimings;
class QQmlEngine;
class WindowBridge;
class QQuickItem;
class QQuickWindow;
class QTemporaryDir;

// Everything the app module runs inside the host's window: the composed app, the QML engine, the
// root view, the app's end of the window channel and the media session the host shows on the
// desktop. Lives until the application quits.
class AppRuntime : public QObject
{
    Q_OBJECT
public:
    AppRuntime(QQuickWindow *window, const QStringList &arguments);
    ~AppRuntime() override;

    // Called with the store once it is built, before the root view loads (the QML singleton).
    using StoreReady = std::function<void(AppStore *)>;
    void setStoreReady(StoreReady ready) { m_storeReady = std::move(ready); }

    // Builds the store and then the root view, running the event loop until both are there; false
    // when either could not be built (the reason is in errors.log or on stderr).
    bool start();

    MessengerEndpoint &messenger() { return m_appEnd; }
    MethodChannel &windowChannel() { return *m_channel; }
    WindowBridge &windowBridge() { return *m_bridge; }
    bool hostFullscreen() const;

    // The background's program has finished loading, with a program or without one. Without one,
    // a mode chosen automatically at this start falls back to lite once the root view runs.
    void shaderLoadFinished(bool programLoaded);
    AppStore *store() const;
    AppComposition *composition() const { return m_app.get(); }
    QQuickItem *rootItem() const { return m_root; }

Q_SIGNALS:
    // The root view is in the window (or could not be built).
    void rootViewLoaded(bool ok);

private:
    QCoro::Task<void> startApp(QUrl rootView);
    bool loadRoot(const QUrl &url);
    void watchTheWindow();
    void applyShaderOutcome();

    QQuickWindow *m_window;
    QStringList m_arguments; // passed through from the host; "--gallery" is the app's one option
    MessengerEndpoint m_appEnd;
    std::unique_ptr<MethodChannel> m_channel;
    std::unique_ptr<WindowBridge> m_bridge;
    StoreReady m_storeReady;
    std::unique_ptr<QTemporaryDir> m_galleryProfile; // the gallery's own profile; outlives the app on it
    std::unique_ptr<AppComposition> m_app; // outlives the views that read it
    std::unique_ptr<PlayerBridgeAdapter> m_mediaSession;
    std::unique_ptr<QQmlEngine> m_engine;
    QQuickItem *m_root = nullptr;
    std::unique_ptr<FrameTimings> m_frameTimings;
    std::optional<bool> m_shaderLoaded;
    bool m_rootRunning = false;
};
