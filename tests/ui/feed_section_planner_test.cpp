// The section planner: any length of list cut into the planned layouts (the leading ones, then
// the cycle), never a smaller layout in place of one that does not fit, the fill grid, and the
// titles each layout takes in turn.

#include "ui/browse/feed_section_planner.h"

#include <QTest>

namespace {

using T = FeedBlockType;

// Writes a plan as one line of text, so a failed comparison prints the whole plan. The end is
// exclusive: "mosaic 1-6 #0" holds songs 1 to 5 and is the first mosaic. No sections give an empty
// text.
QString describe(const QList<FeedSectionPlan> &plans)
{
    QStringList parts;
    for (const FeedSectionPlan &plan : plans)
        parts << QStringLiteral("%1 %2-%3 #%4").arg(plan.layoutName()).arg(plan.start).arg(plan.end).arg(plan.ordinal);
    return parts.join(QStringLiteral(", "));
}

} // namespace

// The planner is called as a plain function of its arguments, so the tests need no setup. Some
// compare exact plans as text, others check rules that hold for every length tried.
class FeedSectionPlannerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cutsListsIntoSections_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("fill");
        QTest::addColumn<QString>("plans");
        QTest::newRow("empty") << 0 << true << QString();
        // Song 0 belongs to the hero, so planning starts at 1 and a single song leaves nothing to
        // cut.
        QTest::newRow("only the hero") << 1 << true << QString();
        QTest::newRow("one song after the hero, no fill") << 2 << false << QString();
        QTest::newRow("one song after the hero, fill") << 2 << true << QStringLiteral("tiles 1-2 #0");
        // The first mosaic takes five songs. Four are left over, and without fill they get no
        // section.
        QTest::newRow("five songs: the hero and four") << 5 << false << QString();
        QTest::newRow("the first mosaic") << 6 << false << QStringLiteral("mosaic 1-6 #0");
        // After the duo three songs are left, from 37 to 39, and circles needs eight. Planning
        // stops there, although a later and smaller layout might have fitted.
        QTest::newRow("40 songs") << 40 << false
                                  << QStringLiteral("mosaic 1-6 #0, records 6-14 #0, quick 14-23 #0, deck 23-30 #0, "
                                                    "cascade 30-35 #0, duo 35-37 #0");
        QTest::newRow("40 songs, fill") << 40 << true
                                        << QStringLiteral("mosaic 1-6 #0, records 6-14 #0, quick 14-23 #0, deck 23-30 #0, "
                                                          "cascade 30-35 #0, duo 35-37 #0, tiles 37-40 #0");
        // The leading three take 22 songs, the cycle 48 more: the second turn starts at 71.
        QTest::newRow("a full turn and the start of the next") << 78 << false
            << QStringLiteral("mosaic 1-6 #0, records 6-14 #0, quick 14-23 #0, deck 23-30 #0, cascade 30-35 #0, duo 35-37 #0, "
                              "circles 37-45 #0, mosaicFlip 45-50 #0, tiles 50-58 #0, records 58-66 #1, mosaic 66-71 #1, "
                              "deck 71-78 #1");
        // Ordinals count each layout on its own. The two songs left at 58 are too few for records,
        // so they become a fill grid, which is the second tiles section and gets #1.
        QTest::newRow("a fill after whole tiles counts them") << 60 << true
            << QStringLiteral("mosaic 1-6 #0, records 6-14 #0, quick 14-23 #0, deck 23-30 #0, cascade 30-35 #0, duo 35-37 #0, "
                              "circles 37-45 #0, mosaicFlip 45-50 #0, tiles 50-58 #0, tiles 58-60 #1");
    }
    void cutsListsIntoSections()
    {
        QFETCH(int, count);
        QFETCH(bool, fill);
        QFETCH(QString, plans);
        QCOMPARE(describe(FeedSectionPlanner::plan(count, fill)), plans);
    }

    void anyListIsCoveredWithoutGapsOrOverlaps()
    {
        // Every length up to 400 is tried, which goes through the 48 songs of the cycle several
        // times, so each place where a list can break off is met.
        for (int count = 0; count <= 400; ++count) {
            for (bool fill : {false, true}) {
                const QList<FeedSectionPlan> plans = FeedSectionPlanner::plan(count, fill);
                int position = 1;
                for (const FeedSectionPlan &plan : plans) {
                    // Each section must start where the one before ended, which rules out gaps and
                    // overlaps at once.
                    QCOMPARE(plan.start, position);
                    QVERIFY(plan.end > plan.start);
                    // Just one section may be short: a closing tiles grid when fill is on. All
                    // others must have the exact size of their layout.
                    if (&plan != &plans.last() || !fill || plan.layout != T::tiles)
                        QCOMPARE(plan.end - plan.start, FeedSectionPlan::songsPer(plan.layout));
                    position = plan.end;
                }
                // With a count of 0 there are no sections and the position stays at 1, hence the
                // qMax.
                QVERIFY(position <= qMax(1, count));
                // With fill, nothing may be left over. Without it, at most 8 songs can be, since
                // quick is the largest layout in the default plan and takes nine.
                if (fill)
                    QCOMPARE(position, qMax(1, count));
                else // What is left would not fill the next layout.
                    QVERIFY(count - position < 10);
            }
        }
    }

    void aGrowingListKeepsItsEarlierSections()
    {
        QList<FeedSectionPlan> before = FeedSectionPlanner::plan(60, false);
        // Fill is off because a fill grid does not last: at 60 songs it covers 58 to 59, but at 78
        // the same place starts a records section.
        for (int count = 61; count <= 300; count += 7) {
            const QList<FeedSectionPlan> after = FeedSectionPlanner::plan(count, false);
            QVERIFY(after.size() >= before.size());
            QCOMPARE(after.mid(0, before.size()), before);
            // Each plan is checked against the one just before it, so together the steps cover the
            // whole way from 60 songs to 299.
            before = after;
        }
    }

    void leadingLayoutsAndStartAreTheCallersChoice()
    {
        // The given list replaces the three default leading layouts, and a start of 0 leaves no
        // place for a hero. The sections use up 20 songs exactly, so fill adds nothing.
        QCOMPARE(describe(FeedSectionPlanner::plan(20, true, 0, {T::tiles})),
                 QStringLiteral("tiles 0-8 #0, deck 8-15 #0, cascade 15-20 #0"));
        // The cycle begins at the deck whatever came before it, even though a cascade has been
        // used. The next cascade would need five songs, but three are left, so they go to the fill
        // grid.
        QCOMPARE(describe(FeedSectionPlanner::plan(25, true, 0, {T::rankShelf, T::cascade})),
                 QStringLiteral("rankShelf 0-10 #0, cascade 10-15 #0, deck 15-22 #0, tiles 22-25 #0"));
    }

    void layoutsHaveTheirTextForm()
    {
        // The inner brackets are needed: the commas between the braces would otherwise split the
        // macro's arguments. Unlike layoutName, this text has the type's name in front.
        QCOMPARE((FeedSectionPlan{T::mosaicFlip, 1, 6, 0}.layoutText()), QStringLiteral("FeedBlockType.mosaicFlip"));
        QCOMPARE((FeedSectionPlan{T::rankShelf, 1, 11, 0}.layoutText()), QStringLiteral("FeedBlockType.rankShelf"));
    }

    void titlesComeInTurn_data()
    {
        // The layout travels through the table as an int and is turned back into T in the test.
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("ordinal");
        QTest::addColumn<QString>("genre");
        QTest::addColumn<bool>("trending");
        QTest::addColumn<QString>("title");
        QTest::newRow("first mosaic, For you") << int(T::mosaic) << 0 << QString() << false << QStringLiteral("Picked for you");
        QTest::newRow("first mosaic, Rock") << int(T::mosaic) << 0 << QStringLiteral("Rock") << false << QStringLiteral("Fresh in Rock");
        QTest::newRow("first mosaic, trending") << int(T::mosaic) << 0 << QString() << true << QStringLiteral("Worldwide heat");
        // The genre changes the first title alone. The second mosaic reads the same for Rock as it
        // would without a genre.
        QTest::newRow("second mosaic") << int(T::mosaic) << 1 << QStringLiteral("Rock") << false << QStringLiteral("More you might love");
        QTest::newRow("fourth mosaic") << int(T::mosaic) << 3 << QString() << false << QStringLiteral("Don\u2019t stop now");
        // The mosaic has four titles, so ordinal 4 comes back to the first, 4 % 4 = 0, and with it
        // to the form that names the genre.
        QTest::newRow("fifth mosaic starts again") << int(T::mosaic) << 4 << QStringLiteral("Pop") << false << QStringLiteral("Fresh in Pop");
        QTest::newRow("flipped mosaic") << int(T::mosaicFlip) << 2 << QString() << false << QStringLiteral("Off the beaten track");
        QTest::newRow("records") << int(T::records) << 5 << QString() << false << QStringLiteral("Fresh wax");
        QTest::newRow("quick picks") << int(T::quick) << 3 << QString() << false << QStringLiteral("Quick picks");
        QTest::newRow("deck") << int(T::deck) << 0 << QString() << false << QStringLiteral("Pick a card");
        QTest::newRow("cascade") << int(T::cascade) << 3 << QString() << false << QStringLiteral("Worth the scroll");
        QTest::newRow("duo") << int(T::duo) << 1 << QString() << false << QStringLiteral("Head to head");
        QTest::newRow("circles") << int(T::circles) << 2 << QString() << false << QStringLiteral("In the groove");
        QTest::newRow("tiles") << int(T::tiles) << 7 << QString() << false << QStringLiteral("All the colours");
        QTest::newRow("rank shelf") << int(T::rankShelf) << 1 << QString() << true << QStringLiteral("Climbing the chart");
    }
    void titlesComeInTurn()
    {
        QFETCH(int, layout);
        QFETCH(int, ordinal);
        QFETCH(QString, genre);
        QFETCH(bool, trending);
        QFETCH(QString, title);
        // Start and end are the same in all rows, whatever the layout's real size, so the title
        // has to come from the layout, ordinal, genre and trending flag.
        QCOMPARE(FeedSectionPlanner::title((FeedSectionPlan{T(layout), 1, 6, ordinal}), genre, trending), title);
    }
};

// The planner works on numbers and text alone, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(FeedSectionPlannerTest)
#include "feed_section_planner_test.moc"
