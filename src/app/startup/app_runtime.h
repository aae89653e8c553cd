#pragma once

#include "channel/binary_messenger.h"
#include "channel/method_channel.h"
#include "platform/protect/data_protector.h"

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
class RendererProbe;
class QQmlEngine;
class WindowBridge;
class QQuickItem;
class QQuickWindow;

// Everything the app module runs inside the host's window: the composed app, the QML engine, the
// root view, the app's end of the window channel and the media session the host shows on the
// desktop. Lives until the application quits.
class AppRuntime : public QObject
{
    Q_OBJECT
public:
    // How long the root view waits for the start view's first frame, for a window that is shown.
    static constexpr int FirstFrameWaitMs = 3000;
    // The start-up's freed memory goes back to the system this long after the root view came.
    static constexpr int ReturnFreedMemoryAfterMs = 2000;

    // `protection` says where the key to the protected files is looked for (the desktop's keyring
    // unless a test brings its own).
    AppRuntime(QQuickWindow *window, const QStringList &arguments,
               DataProtector::Options protection = DataProtector::defaultOptions());
    ~AppRuntime() override;

    // Called with the store once it is built, before the root view loads (the QML singleton).
    using StoreReady = std::function<void(AppStore *)>;
    void setStoreReady(StoreReady ready) { m_storeReady = std::move(ready); }

    // Puts the start view in the window at once, so the first frame waits for nothing: the page
    // background alone, no gate and no saved data. The store is built once the key to the
    // protected files is there (a keyring may take its time), and the root view then takes the
    // start view's place; rootViewLoaded() tells when. False when not even the start view could
    // be built.
    bool start();
    // The view in the window until the root view is there; null afterwards.
    QQuickItem *startView() const { return m_startView; }

    MessengerEndpoint &messenger() { return m_appEnd; }
    MethodChannel &windowChannel() { return *m_channel; }
    WindowBridge &windowBridge() { return *m_bridge; }
    bool hostFullscreen() const;

    // The background's program has finished loading, with a program or without one. Without one,
    // a mode chosen automatically at this start falls back to lite.
    void shaderLoadFinished(bool programLoaded);
    // What draws the window is known: a software rasterizer counts like a program that cannot
    // load, so an automatically chosen mode starts in lite there too.
    void rendererFound(bool softwareRasterizer);
    AppStore *store() const;
    AppComposition *composition() const { return m_app.get(); }
    QQuickItem *rootItem() const { return m_root; }

Q_SIGNALS:
    // The root view is in the window (or could not be built).
    void rootViewLoaded(bool ok);

private:
    QCoro::Task<void> startApp();
    QQuickItem *loadView(const QUrl &url);
    void watchTheWindow();
    void applyDrawingFallback();

    QQuickWindow *m_window;
    QStringList m_arguments; // passed through from the host; "--gallery" is the app's one option
    DataProtector::Options m_protection;
    MessengerEndpoint m_appEnd;
    std::unique_ptr<MethodChannel> m_channel;
    std::unique_ptr<WindowBridge> m_bridge;
    StoreReady m_storeReady;
    std::unique_ptr<AppComposition> m_app; // outlives the views that read it
    std::unique_ptr<PlayerBridgeAdapter> m_mediaSession;
    std::unique_ptr<QQmlEngine> m_engine;
    QQuickItem *m_startView = nullptr;
    QQuickItem *m_root = nullptr;
    std::unique_ptr<FrameTimings> m_frameTimings;
    std::unique_ptr<RendererProbe> m_renderer;
    std::optional<bool> m_shaderLoaded;
    std::optional<bool> m_softwareRasterizer;
};
