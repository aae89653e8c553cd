#include "app/startup/app_runtime.h"

#include "app/performance/quality_model.h"
#include "core/errors/error_hooks.h"
#include "app/bridge/player_bridge_adapter.h"
#include "app/startup/app_composition.h"
#include "app/startup/web_player_prestart.h"
#include "app/store/app_store.h"
#include "platform/frames/frame_timings.h"
#include "app/bridge/window_bridge.h"
#include "player/player_interface.h"

#include <QCoroTask>
#include <QFile>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <cstdio>

AppRuntime::AppRuntime(QQuickWindow *window, const QStringList &arguments)
    : m_window(window)
    , m_arguments(arguments)
{
    // Before the window's surface exists: the pacing lives in its swap interval.
    m_framePacer.install(window);
    m_channel = std::make_unique<MethodChannel>(m_appEnd, WindowChannelName);
    m_bridge = std::make_unique<WindowBridge>(*m_channel);
}

AppRuntime::~AppRuntime()
{
    m_frameTimings.reset();
    delete m_root;
    m_engine.reset();
    m_viewContexts.reset();
    m_mediaSession.reset();
    m_app.reset();
    m_galleryProfile.reset();
    m_bridge.reset();
}

AppStore *AppRuntime::store() const
{
    return m_app ? &m_app->store() : nullptr;
}

bool AppRuntime::hostFullscreen() const
{
    return m_bridge->fullscreen();
}

bool AppRuntime::start()
{
    // The handler for host calls, and the question whether the host is fullscreen; the answer
    // sets the flag whenever it comes, so nothing waits for it.
    ErrorHooks::startDetached(m_bridge->init());

    m_engine = std::make_unique<QQmlEngine>();
    // Errors the QML engine catches (a failing handler or binding) are printed by the engine and
    // kept in errors.log as well.
    connect(m_engine.get(), &QQmlEngine::warnings, this, [](const QList<QQmlError> &errors) {
        for (const QQmlError &error : errors)
            ErrorHooks::report(error.description(), error.url().isEmpty() ? QString() : QStringLiteral("%1:%2").arg(error.url().toString()).arg(error.line()));
    });
    // Our QML modules are compiled in; their files sit under qrc:/<URI as a path>/.
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    if (m_viewSetup)
        m_viewContexts = m_viewSetup(*m_engine);
    // "--gallery" shows the gallery of the feed tiles and the kit instead of the app, for review.
    QUrl rootView(QStringLiteral("qrc:/Tallowen/Shell/Root.qml"));
    if (m_arguments.contains(QLatin1String("--gallery"))) {
        // The gallery's tiles play, like and queue through the app's own services, on a profile of
        // this run's own: nothing done there reaches the user's library or settings.
        m_galleryProfile = std::make_unique<QTemporaryDir>();
        if (!m_galleryProfile->isValid()) {
            std::fprintf(stderr, "Tallowen could not make a profile for the gallery: %s\n", qPrintable(m_galleryProfile->errorString()));
            return false;
        }
        qputenv("APPDATA", QFile::encodeName(m_galleryProfile->path()));
        rootView = QUrl(QStringLiteral("qrc:/Tallowen/Shell/GalleryRoot.qml"));
    }
    // The host shows its window once this returns: the store and the root view are built first,
    // so the first frame is the app's (the events of the start-up run meanwhile).
    QCoro::waitFor(startApp(rootView));
    return m_root != nullptr;
}

QCoro::Task<void> AppRuntime::startApp(QUrl rootView)
{
    try {
        m_app = co_await AppComposition::bootstrap();
    } catch (...) {
        // Without its data folder the app cannot keep anything; the reason is in errors.log.
        ErrorHooks::report(std::current_exception());
        std::fprintf(stderr, "Tallowen could not start: %s\n", qPrintable(ErrorHooks::describe(std::current_exception())));
        Q_EMIT rootViewLoaded(false);
        co_return;
    }
    AppStore &store = m_app->store();
    connect(&store, &AppStore::fullscreenToggleRequested, this, [this] { ErrorHooks::startDetached(m_bridge->toggleFullscreen()); });
    // The desktop's media controls show what plays, and their buttons drive the Player unless a
    // gate covers the app.
    m_mediaSession = std::make_unique<PlayerBridgeAdapter>(*store.player(), *m_bridge,
                                                           [gates = &store.gates()] { return gates->blocksPlayback(); });
    Q_EMIT storeBuilt(&store);
    const bool ok = loadRoot(rootView);
    if (ok)
        watchTheWindow();
    // Marks the app started, and starts the web player a few seconds later.
    m_app->webPlayerPrestart()->schedule();
    Q_EMIT rootViewLoaded(ok);
}

void AppRuntime::watchTheWindow()
{
    m_rootRunning = true;
    applyShaderOutcome();
    // The frame watch of the performance mode: frames count from 15 s to 300 s after this.
    if (QualityModel *quality = m_app->realQuality()) {
        m_frameTimings = std::make_unique<FrameTimings>(m_window);
        quality->attachFrameWatcher(m_frameTimings.get());
        // Past the watch nothing reads the timings; the frames go unmeasured from then on.
        Clock::system().singleShot(QualityModel::WatchUntilUs / 1000 + 1000, m_frameTimings.get(), [this] { m_frameTimings->detach(); });
    }
    // The page background is built with the root view; from now on it rests while nobody watches.
    m_activity.install(m_window);
}

void AppRuntime::shaderLoadFinished(bool programLoaded)
{
    m_shaderLoaded = programLoaded;
    applyShaderOutcome();
}

void AppRuntime::applyShaderOutcome()
{
    if (!m_rootRunning || !m_shaderLoaded || !m_app)
        return;
    if (QualityModel *quality = m_app->realQuality())
        quality->applyShaderFallback(*m_shaderLoaded);
}

bool AppRuntime::loadRoot(const QUrl &url)
{
    QQmlComponent component(m_engine.get(), url);
    QObject *object = component.create();
    m_root = qobject_cast<QQuickItem *>(object);
    if (!m_root) {
        std::fprintf(stderr, "Tallowen could not build its root view: %s\n", qPrintable(component.errorString()));
        delete object;
        return false;
    }
    m_root->setParentItem(m_window->contentItem());
    m_root->setSize(m_window->contentItem()->size());
    connect(m_window->contentItem(), &QQuickItem::widthChanged, m_root, [this] { m_root->setWidth(m_window->contentItem()->width()); });
    connect(m_window->contentItem(), &QQuickItem::heightChanged, m_root, [this] { m_root->setHeight(m_window->contentItem()->height()); });
    return true;
}
