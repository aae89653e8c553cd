#include "host/app_module.h"
#include "host/first_frame_probe.h"
#include "host/main_window.h"
#include "host/single_instance.h"
#include "platform/media/media_controls.h"
#include "platform/paths/app_data_base.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication::setApplicationName(QStringLiteral("tallowen"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Tallowen"));
    QGuiApplication::setDesktopFileName(QStringLiteral("tallowen"));
    QGuiApplication::setApplicationVersion(QStringLiteral(TALLOWEN_VERSION));
    // Widgets only for the file dialog that covers are picked with when the desktop has no portal.
    QApplication app(argc, argv);

    SingleInstance instance(SingleInstance::instanceKey(appDataBasePath()));
    if (instance.claim() == SingleInstance::Role::Secondary)
        return 0;

    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();

    // The module outlives the window: the window's channel runs on the module's messenger.
    AppModule module(AppModule::defaultPath());
    MainWindow window;
    // The channel is open before the app starts, so the app's first questions find an answer.
    window.attachChannel(module.messenger());
    if (!MainWindow::wantsWindowed(QCoreApplication::arguments()))
        window.setFullscreen(true);
    if (!module.start(&window, arguments)) {
        std::fprintf(stderr, "Tallowen cannot start: %s\n", qPrintable(module.errorString()));
        return 1;
    }
    // A child of the window, so it goes only after the window has stopped drawing: it hears of
    // every frame on the render thread.
    auto *probe = new FirstFrameProbe(&window);
    QObject::connect(&instance, &SingleInstance::raiseRequested, &window, [&window, probe] {
        window.restoreAndRaise();
        probe->windowRaised();
    });
    if (window.isFullscreenMode())
        window.showFullScreen();
    else
        window.show();
    // The media controls take a name on the session bus; the window waits for no service, so they
    // come once the first frame is on screen (or after a second without one).
    window.attachMediaControlsSoon([] { return MediaControls::attach(); });

    const int status = app.exec();
    window.detachChannel();
    return status;
}
