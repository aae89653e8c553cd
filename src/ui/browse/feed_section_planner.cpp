/*
 * Cuts a number of songs into consecutive sections and gives each section its title. plan() walks
 * the leading layouts and then the cycle, taking songsPer() songs for each, and numbers the
 * sections of a layout from 0. title() uses that number to choose among the layout's titles. The
 * work depends on the arguments and fixed tables alone, so the same input gives the same sections.
 */
#include "ui/browse/feed_section_planner.h"

#include <QStringList>

#include <array>

QString FeedSectionPlan::nameOf(FeedBlockType layout)
{
    switch (layout) {
    case FeedBlockType::mosaic: return QStringLiteral("mosaic");
    case FeedBlockType::mosaicFlip: return QStringLiteral("mosaicFlip");
    case FeedBlockType::records: return QStringLiteral("records");
    case FeedBlockType::quick: return QStringLiteral("quick");
    case FeedBlockType::deck: return QStringLiteral("deck");
    case FeedBlockType::cascade: return QStringLiteral("cascade");
    case FeedBlockType::duo: return QStringLiteral("duo");
    case FeedBlockType::circles: return QStringLiteral("circles");
    case FeedBlockType::tiles: return QStringLiteral("tiles");
    case FeedBlockType::rankShelf: return QStringLiteral("rankShelf");
    }
    return QString();
}

// plan() cuts by these sizes, so changing one moves the start of every section after the first of
// that layout.
int FeedSectionPlan::songsPer(FeedBlockType layout)
{
    switch (layout) {
    case FeedBlockType::mosaic:
    case FeedBlockType::mosaicFlip:
    case FeedBlockType::cascade:
        return 5;
    case FeedBlockType::records:
    case FeedBlockType::circles:
    case FeedBlockType::tiles:
        return 8;
    case FeedBlockType::quick: return 9;
    case FeedBlockType::deck: return 7;
    case FeedBlockType::duo: return 2;
    case FeedBlockType::rankShelf: return 10;
    }
    return 1;
}

const QList<FeedBlockType> &FeedSectionPlanner::defaultLeading()
{
    static const QList<FeedBlockType> leading{FeedBlockType::mosaic, FeedBlockType::records, FeedBlockType::quick};
    return leading;
}

// quick and rankShelf are not in the cycle, so they appear only when the leading list names them.
const QList<FeedBlockType> &FeedSectionPlanner::cycle()
{
    static const QList<FeedBlockType> layouts{FeedBlockType::deck,   FeedBlockType::cascade,    FeedBlockType::duo,
                                              FeedBlockType::circles, FeedBlockType::mosaicFlip, FeedBlockType::tiles,
                                              FeedBlockType::records, FeedBlockType::mosaic};
    return layouts;
}

QList<FeedSectionPlan> FeedSectionPlanner::plan(int count, bool fill, int start, const QList<FeedBlockType> &leading)
{
    QList<FeedSectionPlan> plans;
    // One counter per layout, indexed by the enum's value. A layout added to FeedBlockType needs a
    // larger array here and a further row in title()'s table, in the same order.
    std::array<int, 10> ordinals{};
    // A negative start counts as 0. With the default of 1, song 0 belongs to no section.
    int position = qMax(0, start);
    for (qsizetype j = 0; position < count; ++j) {
        // `j` counts sections. After 3 leading layouts, j = 3 gives deck, j = 10 gives mosaic, and
        // j = 11 wraps to deck again, as (11 - 3) % 8 = 0.
        const FeedBlockType layout = j < leading.size() ? leading.at(j) : cycle().at((j - leading.size()) % cycle().size());
        const int size = FeedSectionPlan::songsPer(layout);
        // The first layout that doesn't fit ends the cut, even if a later, smaller one would. 25
        // songs from 1 give mosaic 1-6, records 6-14 and quick 14-23; deck needs 7 and 2 are left,
        // so it stops although a duo would fit. Skipping ahead would let sections change their
        // layout as more songs arrive.
        if (count - position < size)
            break;
        plans.append(FeedSectionPlan{layout, position, position + size, ordinals[size_t(layout)]});
        ordinals[size_t(layout)] += 1;
        position += size;
    }
    // In that example the fill adds tiles 23-25. It is provisional: once 30 songs are there, deck
    // 23-30 takes its place.
    if (fill && position < count)
        plans.append(FeedSectionPlan{FeedBlockType::tiles, position, count, ordinals[size_t(FeedBlockType::tiles)]});
    return plans;
}

QString FeedSectionPlanner::title(const FeedSectionPlan &plan, const QString &genreLabel, bool trending)
{
    // In the order of FeedBlockType.
    static const std::array<QStringList, 10> titles{{
        {QString(), QStringLiteral("More you might love"), QStringLiteral("Another round"),
                                 QStringLiteral("Don\u2019t stop now")},
        {QStringLiteral("Turn it up"), QStringLiteral("Still going strong"),
                                     QStringLiteral("Off the beaten track"), QStringLiteral("One more for the road")},
        {QStringLiteral("Spin these next"), QStringLiteral("Fresh wax"), QStringLiteral("Side B"),
                                  QStringLiteral("Back in the crate")},
        {QStringLiteral("Quick picks"), QStringLiteral("Quick picks"), QStringLiteral("Quick picks"),
                                QStringLiteral("Quick picks")},
        {QStringLiteral("Pick a card"), QStringLiteral("Deal me in"), QStringLiteral("Shuffle the deck"),
                               QStringLiteral("Wild cards")},
        {QStringLiteral("Deep cuts"), QStringLiteral("Tall orders"), QStringLiteral("Hidden gems"),
                                  QStringLiteral("Worth the scroll")},
        {QStringLiteral("Big moods"), QStringLiteral("Head to head"), QStringLiteral("Double feature"),
                              QStringLiteral("Two of a kind")},
        {QStringLiteral("On rotation"), QStringLiteral("Round and round"), QStringLiteral("In the groove"),
                                  QStringLiteral("Full circle")},
        {QStringLiteral("Colours of sound"), QStringLiteral("Mixed palette"), QStringLiteral("Bright side"),
                                QStringLiteral("All the colours")},
        {QStringLiteral("Climbing the chart"), QStringLiteral("Climbing the chart"),
                                    QStringLiteral("Climbing the chart"), QStringLiteral("Climbing the chart")},
    }};
    // Titles repeat after four: the records section with ordinal 5 gets 5 % 4 = 1, "Still going
    // strong".
    const int turn = qMax(0, plan.ordinal) % 4;
    // The mosaic's first table entry is empty because its title is chosen here. A genre wins over
    // `trending`. Ordinals 4, 8 and so on also have turn 0 and take this path.
    if (plan.layout == FeedBlockType::mosaic && turn == 0) {
        if (!genreLabel.isEmpty())
            return QStringLiteral("Fresh in ") + genreLabel;
        return trending ? QStringLiteral("Worldwide heat") : QStringLiteral("Picked for you");
    }
    return titles[size_t(plan.layout)].value(turn);
}
