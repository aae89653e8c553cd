#pragma once

#include "ui/browse/feed_section_plan.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Cuts a feed's song list into sections and names them. The leading layouts come first, then the
// same cycle of eight layouts again and again; a section is planned only when all its songs are
// there (the planner never falls back to a smaller layout), so a growing list keeps its earlier
// sections. `fill` puts whatever is left into one last grid of tiles.
class FeedSectionPlanner : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    static const QList<FeedBlockType> &defaultLeading();
    static const QList<FeedBlockType> &cycle();

    static QList<FeedSectionPlan> plan(int count, bool fill, int start = 1,
                                       const QList<FeedBlockType> &leading = defaultLeading());

    // The section's title: four per layout, in turn by the section's ordinal. The first mosaic of
    // a feed names the genre when there is one.
    static QString title(const FeedSectionPlan &plan, const QString &genreLabel, bool trending);
    Q_INVOKABLE QString sectionTitle(const FeedSectionPlan &plan, const QString &genreLabel, bool trending) const
    {
        return title(plan, genreLabel, trending);
    }
};
