/*
 * Loads the app's shared library, finds its entry point by name and calls it with a start record.
 * The record carries the window, the arguments and the host's messaging end to the app, and brings
 * the app's end back. Only when both ends are known are they connected, so messenger() reaches the
 * app after a successful start().
 */
#include "host/app_module.h"

#include "channel/host_interface.h"

#include <QCoreApplication>
#include <QFileInfo>

AppModule::AppModule(const QString &path)
    : m_library(path)
{
    // The app keeps running until the process ends; it is never unloaded.
    m_library.setLoadHints(QLibrary::PreventUnloadHint);
}

QString AppModule::defaultPath()
{
    // Built from the executable's folder, so the working directory does not matter.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/data/app.so");
}

bool AppModule::start(QQuickWindow *window, const QStringList &arguments)
{
    // Checked apart from loading, so that a missing file gets a plainer message than the loader's.
    if (!QFileInfo::exists(m_library.fileName())) {
        m_error = QStringLiteral("The app module %1 is missing.").arg(m_library.fileName());
        return false;
    }
    if (!m_library.load()) {
        m_error = QStringLiteral("The app module could not be loaded: %1").arg(m_library.errorString());
        return false;
    }
    const auto entry = reinterpret_cast<TallowenAppStartFn>(m_library.resolve(TALLOWEN_APP_ENTRY_NAME));
    if (!entry) {
        m_error = QStringLiteral("The app module %1 has no entry point %2.")
                      .arg(m_library.fileName(), QLatin1String(TALLOWEN_APP_ENTRY_NAME));
        return false;
    }

    // The app may keep these for its whole run.
    for (const QString &argument : arguments)
        m_argumentBytes.append(argument.toUtf8());
    // The pointers lead into m_argumentBytes, so that list must stay unchanged while the app runs.
    for (const QByteArray &bytes : std::as_const(m_argumentBytes))
        m_argumentPointers.append(bytes.constData());

    TallowenAppStart start{};
    start.version = TALLOWEN_APP_INTERFACE_VERSION;
    start.window = window;
    // No null pointer ends the argument list, so its length has to be passed.
    start.argc = int(m_argumentPointers.size());
    start.argv = m_argumentPointers.constData();
    start.toHost = m_hostEnd.incomingEnd();
    const int status = entry(&start);
    // A status of 0 is not enough: without a send function the host could not reach the app.
    if (status != 0 || !start.toApp.send) {
        m_error = QStringLiteral("The app module failed to start (status %1).").arg(status);
        return false;
    }
    m_hostEnd.connectTo(start.toApp);
    return true;
}
