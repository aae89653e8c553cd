/*
 * Gives fixed text for a load state. A value outside the enum matches no case and yields a null
 * string.
 */
#include "services/charts/charts_status.h"

QString chartsStatusText(ChartsStatus status)
{
    switch (status) {
    case ChartsStatus::idle: return QStringLiteral("ChartsStatus.idle");
    case ChartsStatus::loading: return QStringLiteral("ChartsStatus.loading");
    case ChartsStatus::ready: return QStringLiteral("ChartsStatus.ready");
    case ChartsStatus::error: return QStringLiteral("ChartsStatus.error");
    }
    return QString();
}
