/*
 * Takes the base folder from the first environment variable that gives a usable one.
 */
#include "platform/paths/app_data_base.h"

#include <QDir>

QString appDataBasePath()
{
    const QString appData = qEnvironmentVariable("APPDATA");
    if (!appData.isEmpty())
        return appData;
    const QString xdgData = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative value is skipped, as the XDG specification asks, and HOME is tried next.
    if (!xdgData.isEmpty() && QDir::isAbsolutePath(xdgData))
        return xdgData;
    const QString home = qEnvironmentVariable("HOME");
    if (!home.isEmpty()) {
        const QString localShare = home + QStringLiteral("/.local/share");
        if (QDir(localShare).exists() || QDir().mkpath(localShare))
            return localShare;
        return home;
    }
    return QDir::tempPath();
}
