/*
 * Turns an update status into a fixed text name.
 */
#include "updater/update_status.h"

QString updateStatusText(UpdateStatus status)
{
    // Without a default case, compilers can warn about a status missing here.
    switch (status) {
    case UpdateStatus::idle: return QStringLiteral("UpdateStatus.idle");
    case UpdateStatus::checking: return QStringLiteral("UpdateStatus.checking");
    case UpdateStatus::upToDate: return QStringLiteral("UpdateStatus.upToDate");
    case UpdateStatus::downloading: return QStringLiteral("UpdateStatus.downloading");
    case UpdateStatus::ready: return QStringLiteral("UpdateStatus.ready");
    case UpdateStatus::failed: return QStringLiteral("UpdateStatus.failed");
    }
    // Reached only by a value outside the enumerators; gives a null string.
    return QString();
}
