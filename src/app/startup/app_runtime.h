#pragma once

#include "app/performance/activity_watcher.h"
#include "channel/binary_messenger.h"
#include "channel/method_channel.h"
#include "platform/frames/frame_pacer.h"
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
class QTemporaryDir;

// Everything the app module runs inside the host's window: the composed app, the QML engine, the
// root view, the app's end of the window channel, the media session the host shows on the
// desktop, the frame pacing of the window and the watch on its user's activity. Lives until the
// application quits.
class AppRuntime : public QObject
{
    Q_OBJECT
public:
    // How long the root view waits for the start view's first frame, for a window that is shown.
    static constexpr int FirstFrameWaitMs = 3000;
    // The start-up's freed memory goes back to the system this long after the root view came.
    static constexpr int ReturnFreedMemoryAfterMs = 2000;

    // Paces the window from here on: made before the window's surface exists. `protection` says
    // where the key to the protected files is looked for (the desktop's keyring unless a test
    // brings its own).
    AppRuntime(QQuickWindow *window, const QStringList &arguments,
               DataProtector::Options protection = DataProtector::defaultOptions());
    ~AppRuntime() override;

    // What the views of the engine reach, made as soon as the engine is (before anything loads
    // into it) and kept until the engine is gone: the screens' side puts its contexts on the
    // engine here, and hands them the store when storeBuilt() comes.
    using ViewSetup = std::function<std::unique_ptr<QObject>(QQmlEngine &engine)>;
    void setViewSetup(ViewSetup setup) { m_viewSetup = std::move(setup); }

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
    // Watches the window from the root view's start.
    ActivityWatcher &activityWatcher() { return m_activity; }

Q_SIGNALS:
    // The store is built; the root view loads right after.
    void storeBuilt(AppStore *store);
    // The root view is in the window (or could not be built).
    void rootViewLoaded(bool ok);

private:
    QCoro::Task<void> startApp(QUrl rootView);
    QQuickItem *loadView(const QUrl &url);
    void watchTheWindow();
    void applyDrawingFallback();

    QQuickWindow *m_window;
    QStringList m_arguments; // passed through from the host; "--gallery" is the app's one option
    DataProtector::Options m_protection;
    FramePacer m_framePacer;
    ActivityWatcher m_activity;
    MessengerEndpoint m_appEnd;
    std::unique_ptr<MethodChannel> m_channel;
    std::unique_ptr<WindowBridge> m_bridge;
    std::unique_ptr<QTemporaryDir> m_galleryProfile; // the gallery's own profile; outlives the app on it
    ViewSetup m_viewSetup;
    std::unique_ptr<AppComposition> m_app; // outlives the views that read it
    std::unique_ptr<PlayerBridgeAdapter> m_mediaSession;
    std::unique_ptr<QObject> m_viewContexts; // outlives the engine
    std::unique_ptr<QQmlEngine> m_engine;
    QQuickItem *m_startView = nullptr;
    QQuickItem *m_root = nullptr;
    std::unique_ptr<FrameTimings> m_frameTimings;
    std::unique_ptr<RendererProbe> m_renderer;
    std::optional<bool> m_shaderLoaded;
    std::optional<bool> m_softwareRasterizer;
};
