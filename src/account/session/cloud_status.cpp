/*
 * Maps each session state to a fixed label; a value outside the enum passes the switch and gives a
 * null QString.
 */
#include "account/session/cloud_status.h"

QString cloudStatusText(CloudStatus status)
{
    switch (status) {
    case CloudStatus::signedOut:
        return QStringLiteral("CloudStatus.signedOut");
    case CloudStatus::waiting:
        return QStringLiteral("CloudStatus.waiting");
    case CloudStatus::signedIn:
        return QStringLiteral("CloudStatus.signedIn");
    }
    return QString();
}
