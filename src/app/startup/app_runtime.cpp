#include "app/startup/app_runtime.h"

#include "channel/host_interface.h"
#include "app/performance/quality_model.h"
#include "core/errors/error_hooks.h"
#include "app/bridge/player_bridge_adapter.h"
#include "app/startup/app_composition.h"
#include "app/startup/web_player_prestart.h"
#include "app/store/app_store.h"
#include "platform/frames/frame_timings.h"
#include "platform/frames/renderer_probe.h"
#include "platform/system/freed_memory.h"
#include "app/bridge/window_bridge.h"
#include "player/player_interface.h"

#include <QCoroSignal>
#include <QCoroTask>
#include <QFile>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <cstdio>

AppRuntime::AppRuntime(QQuickWindow *window, const QStringList &arguments, DataProtector::Options protection)
    : m_window(window)
    , m_arguments(arguments)
    , m_protection(std::move(protection))
{
    // Before the window's surface exists: the pacing lives in its swap interval.
    m_framePacer.install(window);
    m_channel = std::make_unique<MethodChannel>(m_appEnd, WindowChannelName);
    m_bridge = std::make_unique<WindowBridge>(*m_channel);
    // For the benchmarks, beside the host's frame reports: from "inactive" on, nothing may draw.
    if (qEnvironmentVariableIntValue("TALLOWEN_REPORT_EVENTS") == 1) {
        connect(&m_activity, &ActivityWatcher::activeChanged, this, [](bool active) {
            std::fputs(active ? "active\n" : "inactive\n", stdout);
            std::fflush(stdout);
        });
    }
    // Known with the first frame, long before a keyring that prompts has answered.
    m_renderer = std::make_unique<RendererProbe>(window);
    connect(m_renderer.get(), &RendererProbe::found, this, [this] { rendererFound(m_renderer->softwareRasterizer()); });
}

AppRuntime::~AppRuntime()
{
    m_frameTimings.reset();
    m_renderer.reset();
    delete m_startView;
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
    // The host shows its window once this returns, and the first frame is the start view's. Which
    // gate shows, and everything the user saved, come with the store.
    m_startView = loadView(QUrl(QStringLiteral("qrc:/Tallowen/Shell/StartView.qml")));
    if (!m_startView)
        return false;
    ErrorHooks::startDetached(startApp(rootView));
    return true;
}

QCoro::Task<void> AppRuntime::startApp(QUrl rootView)
{
    // The app may quit while the keyring is still asked.
    QPointer<AppRuntime> self(this);
    std::unique_ptr<AppComposition> app;
    try {
        app = co_await AppComposition::bootstrap(Clock::system(), m_protection);
    } catch (...) {
        // Without its data folder the app cannot keep anything; the reason is in errors.log.
        ErrorHooks::report(std::current_exception());
        std::fprintf(stderr, "Tallowen could not start: %s\n", qPrintable(ErrorHooks::describe(std::current_exception())));
        if (self)
            Q_EMIT rootViewLoaded(false);
        co_return;
    }
    if (!self)
        co_return;
    m_app = std::move(app);
    AppStore &store = m_app->store();
    connect(&store, &AppStore::fullscreenToggleRequested, this, [this] { ErrorHooks::startDetached(m_bridge->toggleFullscreen()); });
    // The desktop's media controls show what plays, and their buttons drive the Player unless a
    // gate covers the app.
    m_mediaSession = std::make_unique<PlayerBridgeAdapter>(*store.player(), *m_bridge,
                                                           [gates = &store.gates()] { return gates->blocksPlayback(); });
    // The root view is built in the mode it keeps: a missing program or a software rasterizer
    // makes an automatic choice lite before anything of the shell is made. What draws the window
    // is known with its first frame, which the start view has (the shell, built meanwhile, would
    // hold that frame up); a window that is not on screen has none to wait for.
    if (!m_renderer->known() && m_window->isVisible()) {
        // Named: g++ 12 destroys a temporary awaited object too early, while its signal may still come.
        auto found = qCoro(m_renderer.get(), &RendererProbe::found, std::chrono::milliseconds(FirstFrameWaitMs));
        co_await std::move(found);
        if (!self)
            co_return;
    }
    applyDrawingFallback();
    Q_EMIT storeBuilt(&store);
    m_root = loadView(rootView);
    const bool ok = m_root != nullptr;
    if (ok) {
        // The root view lies over the start view, which goes with the root view's first frame.
        delete m_startView;
        m_startView = nullptr;
        watchTheWindow();
        m_window->setProperty(TALLOWEN_APP_SHOWN_PROPERTY, true);
        // What the start made and dropped goes back to the system once the first frames are done.
        Clock::system().singleShot(ReturnFreedMemoryAfterMs, this, [] { FreedMemory::returnToSystem(); });
    }
    // Marks the app started, and starts the web player a few seconds later.
    m_app->webPlayerPrestart()->schedule();
    Q_EMIT rootViewLoaded(ok);
}

void AppRuntime::watchTheWindow()
{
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
    applyDrawingFallback();
}

void AppRuntime::rendererFound(bool softwareRasterizer)
{
    m_softwareRasterizer = softwareRasterizer;
    applyDrawingFallback();
}

void AppRuntime::applyDrawingFallback()
{
    if (!m_app)
        return;
    const bool noProgram = m_shaderLoaded && !*m_shaderLoaded;
    const bool software = m_softwareRasterizer && *m_softwareRasterizer;
    if (!noProgram && !software)
        return;
    if (QualityModel *quality = m_app->realQuality())
        quality->applyShaderFallback(false);
}

QQuickItem *AppRuntime::loadView(const QUrl &url)
{
    QQmlComponent component(m_engine.get(), url);
    QObject *object = component.create();
    auto *view = qobject_cast<QQuickItem *>(object);
    if (!view) {
        std::fprintf(stderr, "Tallowen could not build its view %s: %s\n", qPrintable(url.toString()),
                     qPrintable(component.errorString()));
        delete object;
        return nullptr;
    }
    QQuickItem *content = m_window->contentItem();
    view->setParentItem(content);
    view->setSize(content->size());
    connect(content, &QQuickItem::widthChanged, view, [view, content] { view->setWidth(content->width()); });
    connect(content, &QQuickItem::heightChanged, view, [view, content] { view->setHeight(content->height()); });
    return view;
}
