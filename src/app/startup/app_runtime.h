#pragma once

#include "app/performance/activity_watcher.h"
#include "channel/binary_messenger.h"
#include "channel/method_channel.h"
#include "platform/frames/frame_pacer.h"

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
// root view, the app's end of the window channel, the media session the host shows on the
// desktop, the frame pacing of the window and the watch on its user's activity. Lives until the
// application quits.
class AppRuntime : public QObject
{
    Q_OBJECT
public:
    // Paces the window from here on: made before the window's surface exists.
    AppRuntime(QQuickWindow *window, const QStringList &arguments);
    ~AppRuntime() override;

    // What the views of the engine reach, made as soon as the engine is (before anything loads
    // into it) and kept until the engine is gone: the screens' side puts its contexts on the
    // engine here, and hands them the store when storeBuilt() comes.
    using ViewSetup = std::function<std::unique_ptr<QObject>(QQmlEngine &engine)>;
    void setViewSetup(ViewSetup setup) { m_viewSetup = std::move(setup); }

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
    // Watches the window from the root view's start.
    ActivityWatcher &activityWatcher() { return m_activity; }

Q_SIGNALS:
    // The store is built; the root view loads right after.
    void storeBuilt(AppStore *store);
    // The root view is in the window (or could not be built).
    void rootViewLoaded(bool ok);

private:
    QCoro::Task<void> startApp(QUrl rootView);
    bool loadRoot(const QUrl &url);
    void watchTheWindow();
    void applyShaderOutcome();

    QQuickWindow *m_window;
    QStringList m_arguments; // passed through from the host; "--gallery" is the app's one option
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
    QQuickItem *m_root = nullptr;
    std::unique_ptr<FrameTimings> m_frameTimings;
    std::optional<bool> m_shaderLoaded;
    bool m_rootRunning = false;
};
