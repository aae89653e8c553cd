#pragma once

#include "ui/browse/feed_section_plan.h"

#include <QList>
#include <QStringList>

// Planned sections as tests write them: "tiles 1-9" for each, in order.
inline QStringList feedPlanText(const QList<FeedSectionPlan> &plans)
{
    QStringList list;
    for (const FeedSectionPlan &plan : plans)
        list << QStringLiteral("%1 %2-%3").arg(plan.layoutName()).arg(plan.start).arg(plan.end);
    return list;
}
