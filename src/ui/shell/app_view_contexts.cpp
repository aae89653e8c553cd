#include "app_view_contexts.h"

#include "app/startup/app_runtime.h"
#include "app/store/app_store.h"
#include "ui/core/window_controls.h"
#include "ui/kit/aurora/aurora_program.h"
#include "ui/kit/env/kit_environment.h"
#include "ui/kit/env/ui_task_guard.h"

#include <QQmlEngine>

AppViewContexts::AppViewContexts(QQmlEngine &engine, AppRuntime &runtime)
    : m_runtime(&runtime)
{
    m_kit.attach(engine);
    m_app.attach(engine);
    m_app.windowControls().setBridge(&runtime.windowBridge());
    connect(&runtime, &AppRuntime::storeBuilt, this, [this](AppStore *store) { m_app.setStore(store); });
    // The kit's decorations rest while nobody watches.
    ActivityWatcher &activity = runtime.activityWatcher();
    KitEnvironment &environment = m_kit.environment();
    connect(&activity, &ActivityWatcher::activeChanged, &environment, &KitEnvironment::setUserActive);
    environment.setUserActive(activity.active());
    // The background's program loads while the store is built; the background shows its plain
    // drawing until it is there.
    UiTaskGuard::start(loadProgram(), QStringLiteral("Loading the background's program"));
}

QCoro::Task<void> AppViewContexts::loadProgram()
{
    const QPointer<AuroraProgram> program(&m_kit.auroraProgram());
    co_await program->load();
    // A mode chosen automatically at this start falls back to lite without the program.
    if (program && m_runtime)
        m_runtime->shaderLoadFinished(program->isLoaded());
}

void AppViewContexts::installOn(AppRuntime &runtime)
{
    runtime.setViewSetup([&runtime](QQmlEngine &engine) -> std::unique_ptr<QObject> {
        return std::make_unique<AppViewContexts>(engine, runtime);
    });
}
