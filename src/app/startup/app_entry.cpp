// The app module's one exported symbol: the host calls it once, on the UI thread, with its window.

#include "channel/host_interface.h"
#include "app/performance/activity_watcher.h"
#include "app/startup/app_runtime.h"
#include "core/errors/error_hooks.h"
#include "core/errors/error_log.h"
#include "platform/frames/frame_pacer.h"
#include "ui/core/app_store_singleton.h"
#include "ui/core/window_controls.h"
#include "ui/kit/aurora/aurora_program.h"
#include "ui/kit/env/kit_environment.h"

#include <QCoreApplication>
#include <QPointer>
#include <QQmlEngineExtensionPlugin>
#include <QQuickWindow>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(Tallowen_CorePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_KitPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_NowPlayingPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_ShellPlugin)

namespace {

// The one runtime of the process, for the shader load that may end before or after it is built.
QPointer<AppRuntime> s_runtime;

QCoro::Task<void> loadShaderThenSettleMode()
{
    co_await loadAuroraShader();
    if (s_runtime)
        s_runtime->shaderLoadFinished(AuroraProgram::instance().isLoaded());
}

} // namespace

extern "C" __attribute__((visibility("default"))) int tallowen_app_start(TallowenAppStart *start)
{
    if (!start || start->version != TALLOWEN_APP_INTERFACE_VERSION || !start->window)
        return 2;
    auto *window = static_cast<QQuickWindow *>(start->window);
    // Before anything else can fail: from here on every unexpected error reaches errors.log.
    ErrorHooks::install(std::make_shared<ErrorLog>(ErrorLog::defaultPath()));
    // Before the window's surface exists: the pacing lives in its swap interval.
    FramePacer::instance().install(window);

    QStringList arguments;
    for (int i = 0; i < start->argc; ++i)
        arguments.append(QString::fromUtf8(start->argv[i]));

    auto *runtime = new AppRuntime(window, arguments);
    s_runtime = runtime;
    // The background's program loads while the store is built; the background shows its plain
    // drawing until it is there.
    if (!AuroraProgram::instance().loadStarted())
        ErrorHooks::startDetached(loadShaderThenSettleMode());
    // The kit's decorations rest while nobody watches.
    ActivityWatcher &activity = ActivityWatcher::instance();
    const bool reportEvents = qEnvironmentVariableIntValue("TALLOWEN_REPORT_EVENTS") == 1;
    QObject::connect(&activity, &ActivityWatcher::activeChanged, runtime, [reportEvents](bool active) {
        KitEnvironment::instance().setUserActive(active);
        // For the benchmarks, beside the host's frame reports: from "inactive" on, nothing may draw.
        if (reportEvents) {
            std::fputs(active ? "active\n" : "inactive\n", stdout);
            std::fflush(stdout);
        }
    });
    KitEnvironment::instance().setUserActive(activity.active());
    runtime->messenger().connectTo(start->toHost);
    start->toApp = runtime->messenger().incomingEnd();
    runtime->setStoreReady([](AppStore *store) { AppStoreSingleton::setInstance(store); });
    WindowControls::instance().setBridge(&runtime->windowBridge());
    // Torn down as the event loop ends, while the window and the QML engine's platform still exist.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, runtime, [runtime] { delete runtime; });
    if (!runtime->start()) {
        delete runtime;
        start->toApp = {};
        return 3;
    }
    return 0;
}
