// The app module's one exported symbol: the host calls it once, on the UI thread, with its window.

#include "channel/host_interface.h"
#include "app/startup/app_runtime.h"
#include "core/errors/error_hooks.h"
#include "core/errors/error_log.h"
#include "ui/shell/app_view_contexts.h"

#include <QCoreApplication>
#include <QQmlEngineExtensionPlugin>
#include <QQuickWindow>

Q_IMPORT_QML_PLUGIN(Tallowen_CorePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_KitPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_BrowsePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_ArtistPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_TrendingPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_ListeningPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_LibraryPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_NowPlayingPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_SettingsPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_ShellPlugin)

extern "C" __attribute__((visibility("default"))) int tallowen_app_start(TallowenAppStart *start)
{
    if (!start || start->version != TALLOWEN_APP_INTERFACE_VERSION || !start->window)
        return 2;
    auto *window = static_cast<QQuickWindow *>(start->window);
    // Before anything else can fail: from here on every unexpected error reaches errors.log.
    ErrorHooks::install(std::make_shared<ErrorLog>(ErrorLog::defaultPath()));

    QStringList arguments;
    for (int i = 0; i < start->argc; ++i)
        arguments.append(QString::fromUtf8(start->argv[i]));

    // Made before the window's surface exists, which the host makes once this returns.
    auto *runtime = new AppRuntime(window, arguments);
    AppViewContexts::installOn(*runtime);
    runtime->messenger().connectTo(start->toHost);
    start->toApp = runtime->messenger().incomingEnd();
    // Torn down as the event loop ends, while the window and the QML engine's platform still exist.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, runtime, [runtime] { delete runtime; });
    if (!runtime->start()) {
        delete runtime;
        start->toApp = {};
        return 3;
    }
    return 0;
}
