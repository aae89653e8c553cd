#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The layouts a feed section is drawn in, in the order the planner knows them.
enum class FeedBlockType { mosaic, mosaicFlip, records, quick, deck, cascade, duo, circles, tiles, rankShelf };

// One planned section of a feed list: its layout, the songs it takes (from `start` up to, not
// including, `end`, as indexes into the whole list) and how many sections of the same layout come
// before it. The layouts read `layoutName` ("mosaic", "records", ...).
struct FeedSectionPlan {
    Q_GADGET
    QML_VALUE_TYPE(feedSectionPlan)
    Q_PROPERTY(QString layoutName READ layoutName)
    Q_PROPERTY(int start MEMBER start)
    Q_PROPERTY(int end MEMBER end)
    Q_PROPERTY(int ordinal MEMBER ordinal)

public:
    FeedBlockType layout = FeedBlockType::mosaic;
    int start = 0;
    int end = 0;
    int ordinal = 0;

    QString layoutName() const { return nameOf(layout); }
    // "FeedBlockType.mosaic", the text form of the layout.
    QString layoutText() const { return QStringLiteral("FeedBlockType.") + layoutName(); }
    static QString nameOf(FeedBlockType layout);
    // How many songs a section of the layout takes.
    static int songsPer(FeedBlockType layout);

    friend bool operator==(const FeedSectionPlan &a, const FeedSectionPlan &b)
    {
        return a.layout == b.layout && a.start == b.start && a.end == b.end && a.ordinal == b.ordinal;
    }
};
