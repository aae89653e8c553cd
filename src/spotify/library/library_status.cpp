/*
 * Turns a library load state into its text; a number outside the enum passes through the switch
 * and gives a null string.
 */
#include "spotify/library/library_status.h"

QString libraryStatusText(LibraryStatus status)
{
    switch (status) {
    case LibraryStatus::idle: return QStringLiteral("LibraryStatus.idle");
    case LibraryStatus::loading: return QStringLiteral("LibraryStatus.loading");
    case LibraryStatus::ready: return QStringLiteral("LibraryStatus.ready");
    case LibraryStatus::error: return QStringLiteral("LibraryStatus.error");
    }
    return QString();
}
