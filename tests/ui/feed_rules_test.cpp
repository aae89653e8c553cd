// The rules of the feed layouts and the song tiles, without a window: the measures each layout
// places its tiles by, the texts of a tile, what a tap does to the Player, and how the rank
// numeral is painted.

#include "support/fakes/store/fake_store_services.h"
#include "ui/browse/feed_list.h"
#include "ui/browse/feed_rules.h"
#include "ui/browse/feed_tile_state.h"
#include "ui/browse/rank_numeral.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <optional>

namespace {

// The number goes into the id, title and artist, so songs with different numbers differ in all
// three. Duration is in seconds, as the time text shows: 187 reads 3:07. The defaults give a song
// with a length and no plays.
Track song(int number, qint64 duration = 200, qint64 plays = 0)
{
    Track track;
    track.id = QStringLiteral("s%1").arg(number);
    track.title = QStringLiteral("Song %1").arg(number);
    track.artist = QStringLiteral("Artist %1").arg(number);
    track.duration = duration;
    track.plays = plays;
    return track;
}

// Numbers run from 0, so a song's number is also its index: songs(30) holds "s12" at index 12. The
// tile and list tests rely on this when they check ids and artists.
QList<Track> songs(int count)
{
    QList<Track> list;
    for (int i = 0; i < count; ++i)
        list << song(i);
    return list;
}

// A point well inside the numeral's glyphs, and one on their outline.
std::optional<QPointF> insidePoint(const QPainterPath &path)
{
    // Scans the bounding box row by row from the top in steps of one pixel and returns the first
    // point that lies deep enough, so the result is in the highest row that has one.
    const QRectF box = path.boundingRect();
    for (double y = box.top(); y < box.bottom(); y += 1) {
        for (double x = box.left(); x < box.right(); x += 1) {
            const QPointF at(x, y);
            bool deep = true;
            // The points 6 px to each side must be in the glyph as well. The stroke is 2.5 px wide
            // at size 128, so it does not reach a point this deep, and the pixel there shows the
            // fill alone.
            for (const QPointF &step : {QPointF(6, 0), QPointF(-6, 0), QPointF(0, 6), QPointF(0, -6)})
                deep = deep && path.contains(at + step);
            if (deep && path.contains(at))
                return at;
        }
    }
    // No stroke of a digit was thick enough for the 6 px margin. The caller has to check for this
    // before it uses the point.
    return std::nullopt;
}

// Paints one numeral on a transparent image, so a pixel with alpha 0 is one that nothing was
// painted on. Size 128 gives an image of 256 by 153 px, the height being cut from 153.6.
QImage painted(int number, double size, bool onDark)
{
    QImage image(int(size * 2), int(size * 1.2), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels. Without this fill the check for a hollow numeral could
    // read leftover memory.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    RankNumeral::paint(painter, image.size(), number, size, onDark);
    return image;
}

} // namespace

// Each test builds its own list, tiles and player, so no state passes from one to the next. The
// measures are checked as plain numbers, the numeral by reading pixels back from an image, and the
// tiles through a fake player that records what it was asked to do.
class FeedRulesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The width depends on the count of digits and not on the value. The rows stand on both sides
    // of each step, 9 and 10, 99 and 100, and 250 shows that three digits share one width.
    void rankNumeralWidthGrowsWithTheDigits_data()
    {
        QTest::addColumn<int>("rank");
        QTest::addColumn<double>("width");
        QTest::newRow("1") << 1 << 98.0;
        QTest::newRow("9") << 9 << 98.0;
        QTest::newRow("10") << 10 << 158.0;
        QTest::newRow("99") << 99 << 158.0;
        QTest::newRow("100") << 100 << 224.0;
        QTest::newRow("250") << 250 << 224.0;
    }
    void rankNumeralWidthGrowsWithTheDigits()
    {
        QFETCH(int, rank);
        QFETCH(double, width);
        QCOMPARE(FeedRules::rankNumeralWidthOf(rank), width);
        // The numeral's digits fit the width they are given, at the shelf's size.
        // The numeral's digits end within the width they are given, whatever the font.
        const QRectF digits = RankNumeral::outline(rank, 128, width).boundingRect();
        QVERIFY2(digits.right() <= width && digits.left() >= 0, qPrintable(QString::number(rank)));
    }

    // Up to 10 the numeral is filled and outlined gold; above, only outlined in grey; on dark
    // every numeral is filled white and outlined white.
    void rankNumeralLook_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<bool>("onDark");
        QTest::addColumn<bool>("filled");
        QTest::addColumn<QColor>("stroke");
        QTest::newRow("10, on light") << 10 << false << true << QColor(0xD6, 0x9A, 0x42);
        QTest::newRow("3, on light") << 3 << false << true << QColor(0xD6, 0x9A, 0x42);
        QTest::newRow("11, on light") << 11 << false << false << QColor(0xC9, 0xBC, 0xA8);
        QTest::newRow("120, on light") << 120 << false << false << QColor(0xC9, 0xBC, 0xA8);
        // On light, 11 is hollow and grey. The same number here shows that the dark look sets the
        // limit of 10 aside.
        QTest::newRow("11, on dark") << 11 << true << true << QColor(255, 255, 255);
    }
    void rankNumeralLook()
    {
        QFETCH(int, number);
        QFETCH(bool, onDark);
        QFETCH(bool, filled);
        QFETCH(QColor, stroke);
        const double size = 128;
        const QImage image = painted(number, size, onDark);
        // The outline is asked for with the same number, size and width that were used for
        // painting. With other values its points would not lie over the painted pixels.
        const QPainterPath path = RankNumeral::outline(number, size, image.width());

        const std::optional<QPointF> inside = insidePoint(path);
        // A failed QVERIFY leaves the test, so the point is not read below when none was found.
        QVERIFY(inside);
        const QColor fill = image.pixelColor(inside->toPoint());
        if (filled) {
            // The point comes from a scan that starts at the top, so its colour is held against
            // the fill's top colour. The tolerance of 2 leaves room for rounding in the
            // premultiplied pixels.
            const QColor top = RankNumeral::fillTop(onDark);
            QVERIFY2(fill.alpha() > 0, qPrintable(fill.name(QColor::HexArgb)));
            QVERIFY2(qAbs(fill.red() - top.red()) <= 2 && qAbs(fill.blue() - top.blue()) <= 2, qPrintable(fill.name(QColor::HexArgb)));
        } else {
            QCOMPARE(fill.alpha(), 0);
        }

        // Along the outline the stroke shows at full strength in its colour somewhere.
        int matches = 0;
        // Takes 200 points at even steps along the outline, from 0 to 0.995 of its length.
        // Rounding to whole pixels can land beside so thin a line, and smoothed edges are weaker,
        // so more than 40 hits are enough rather than all 200.
        for (int i = 0; i < 200; ++i) {
            const QColor at = image.pixelColor(path.pointAtPercent(i / 200.0).toPoint());
            if (at.alpha() > 100 && qAbs(at.red() - stroke.red()) < 24 && qAbs(at.green() - stroke.green()) < 24
                && qAbs(at.blue() - stroke.blue()) < 24)
                ++matches;
        }
        QVERIFY2(matches > 40, qPrintable(QString::number(matches)));
        // The two widths do not share one exact ratio: scaling 2.5 from size 128 down to 80 would
        // give 1.5625, not 1.6.
        QCOMPARE(RankNumeral::strokeWidth(128), 2.5);
        QCOMPARE(RankNumeral::strokeWidth(80), 1.6);
    }

    // Cards are spread evenly from left to right, sink with the square of their distance from the
    // middle, and turn further the further out they are.
    void cardDeckFansAroundItsMiddle()
    {
        const double width = 1000;
        // A card is 236 wide, so seven cards have six steps over the remaining 764, about 127.3
        // each. The last card starts at 764 and ends exactly at 1000.
        const double step = (width - 236) / 6;
        for (int d = 0; d < 7; ++d) {
            const QPointF at = FeedRules::deckCardPosition(d, 7, width);
            QCOMPARE(at.x(), d * step);
            // The middle card lies at 26 and the outer ones at 9 * 3.5 + 26 = 57.5.
            QCOMPARE(at.y(), (d - 3) * (d - 3) * 3.5 + 26);
            // Each place from the middle adds 0.0085 of a full turn, 3.06 degrees, so card 0 leans
            // by -9.18. The -1 means that no card is chosen.
            QCOMPARE(FeedRules::deckTurnOf(d, 7, -1), (d - 3) * 0.0085 * 360);
        }
        // The whole fan stays in its box, the raised card included.
        QVERIFY(FeedRules::deckCardPosition(0, 7, width).y() + 236 <= FeedRules::DeckHeight);
        FeedRules rules;
        // The middle card's top is at 26, so its rise may be at most 26 before it leaves the box.
        QVERIFY(FeedRules::deckCardPosition(3, 7, width).y() - rules.deckRise(3, 3) >= 0);
        // Card 2 stays down while card 3 is the one shown, and below, a chosen card 5 stands
        // straight instead of leaning by 6.12 degrees.
        QCOMPARE(rules.deckRise(2, 3), 0.0);
        QCOMPARE(FeedRules::deckTurnOf(5, 7, 5), 0.0);
        // Before the pointer chose a card the middle one is named; an even deck rounds down.
        QCOMPARE(FeedRules::deckShownOf(7, -1), 3);
        QCOMPARE(FeedRules::deckShownOf(6, -1), 2);
        QCOMPARE(FeedRules::deckShownOf(7, 5), 5);
        // An empty deck names index 0, not -1, so callers must check for songs themselves.
        QCOMPARE(FeedRules::deckShownOf(0, -1), 0);
        // One card, or a deck in too small a box, does not spread.
        QCOMPARE(FeedRules::deckCardPosition(0, 1, width), QPointF(0, 26));
        // A box of 100 is narrower than one card, and the step would be negative, (100 - 236) / 6.
        // The cards stay at 0 instead of running off to the left.
        QCOMPARE(FeedRules::deckCardPosition(3, 7, 100).x(), 0.0);
    }

    void gridsWrapTheirCells_data()
    {
        QTest::addColumn<int>("perLine");
        QTest::addColumn<double>("cellHeight");
        QTest::addColumn<double>("hGap");
        QTest::addColumn<double>("vGap");
        QTest::newRow("quick picks") << 3 << 68.0 << 16.0 << 12.0;
        QTest::newRow("tiles") << 4 << 176.0 << 16.0 << 16.0;
    }
    void gridsWrapTheirCells()
    {
        QFETCH(int, perLine);
        QFETCH(double, cellHeight);
        QFETCH(double, hGap);
        QFETCH(double, vGap);
        const double width = 1000;
        // Gaps lie between cells and not at the edges: three cells share 1000 - 32, about 322.67
        // each, and four share 1000 - 48, so 238 each.
        const double cellWidth = (width - hGap * (perLine - 1)) / perLine;
        // An empty grid takes no height, and no gap follows the last line. Four quick picks need
        // two lines: 2 * 68 + 12 = 148.
        QCOMPARE(FeedRules::gridHeightOf(0, perLine, cellHeight, vGap), 0.0);
        QCOMPARE(FeedRules::gridHeightOf(1, perLine, cellHeight, vGap), cellHeight);
        QCOMPARE(FeedRules::gridHeightOf(perLine, perLine, cellHeight, vGap), cellHeight);
        QCOMPARE(FeedRules::gridHeightOf(perLine + 1, perLine, cellHeight, vGap), 2 * cellHeight + vGap);
        // Two full lines and the first cell of a third, so both the wrap and the return to x = 0
        // are covered twice.
        for (int i = 0; i < 2 * perLine + 1; ++i) {
            const QRectF cell = FeedRules::gridCellRect(i, width, perLine, cellHeight, hGap, vGap);
            QCOMPARE(cell.width(), cellWidth);
            QCOMPARE(cell.x(), (i % perLine) * (cellWidth + hGap));
            QCOMPARE(cell.y(), (i / perLine) * (cellHeight + vGap));
            // Widths such as 322.67 are not exact in binary, so the last cell may end a hair past
            // the edge.
            QVERIFY(cell.right() <= width + 1e-9);
        }
    }

    void rowsShareTheirWidth()
    {
        const QList<double> columns = FeedRules::mosaicColumnWidths(1032);
        QCOMPARE(columns.size(), 3);
        // Two gaps of 16 leave 1000 of the 1032, which the shares 36, 24 and 40 divide into 360,
        // 240 and 400.
        QCOMPARE(columns[0] + columns[1] + columns[2] + 32, 1032.0);
        QCOMPARE(columns[0] / columns[2], 36.0 / 40);
        QCOMPARE(columns[1] / columns[2], 24.0 / 40);

        // Five columns of 200 leave 56 of the 1056, which is 14 for each of the four gaps. With no
        // songs the width is 0, so the count is not divided by.
        QCOMPARE(FeedRules::cascadeColumnWidthOf(1056, 5), 200.0);
        QCOMPARE(FeedRules::cascadeColumnWidthOf(1056, 0), 0.0);
        // Five songs: the first, third and fifth stand high, the second and fourth low.
        QList<double> tops;
        for (int k = 0; k < 5; ++k)
            tops << FeedRules::cascadeTileTopOf(k);
        QCOMPARE(tops, (QList<double>{0, 46, 0, 46, 0}));
    }

    void shelfArrowsFollowTheScroll_data()
    {
        QTest::addColumn<double>("offset");
        QTest::addColumn<double>("maxOffset");
        QTest::addColumn<bool>("canBack");
        QTest::addColumn<bool>("canMore");
        QTest::newRow("everything fits") << 0.0 << 0.0 << false << false;
        QTest::newRow("at the start") << 0.0 << 900.0 << false << true;
        // The limit itself still counts as the edge: at 4 there is no way back, and at 896, which
        // is 900 - 4, there is nothing more.
        QTest::newRow("within 4 px of the start") << 4.0 << 900.0 << false << true;
        QTest::newRow("part way") << 300.0 << 900.0 << true << true;
        QTest::newRow("within 4 px of the end") << 896.0 << 900.0 << true << false;
        QTest::newRow("at the end") << 900.0 << 900.0 << true << false;
    }
    void shelfArrowsFollowTheScroll()
    {
        QFETCH(double, offset);
        QFETCH(double, maxOffset);
        QFETCH(bool, canBack);
        QFETCH(bool, canMore);
        FeedRules rules;
        QCOMPARE(rules.shelfCanBack(offset), canBack);
        QCOMPARE(rules.shelfCanMore(offset, maxOffset), canMore);
    }

    void shelfArrowsMoveByMostOfAView()
    {
        // A step is 0.8 of the view, 800 of 1000, and the target is kept between 0 and the largest
        // offset: 2900 + 800 ends at 3000, and 300 - 800 at 0.
        QCOMPARE(FeedRules::shelfTargetOf(0, 1, 1000, 3000), 800.0);
        QCOMPARE(FeedRules::shelfTargetOf(800, -1, 1000, 3000), 0.0);
        QCOMPARE(FeedRules::shelfTargetOf(2900, 1, 1000, 3000), 3000.0);
        QCOMPARE(FeedRules::shelfTargetOf(300, -1, 1000, 3000), 0.0);
        // With a negative largest offset the lower bound wins, so the target is 0 and not -50.
        QCOMPARE(FeedRules::shelfTargetOf(0, 1, 1000, -50), 0.0);
    }

    void timeTextShowsLengthAndPlays_data()
    {
        QTest::addColumn<qint64>("duration");
        QTest::addColumn<qint64>("plays");
        QTest::addColumn<QString>("text");
        QTest::newRow("length and plays") << qint64(187) << qint64(1234) << QStringLiteral("3:07  \u00B7  1.2K plays");
        QTest::newRow("length alone") << qint64(65) << qint64(0) << QStringLiteral("1:05");
        // Plays are shown only behind a length. Without one the whole text is empty, however many
        // plays there are.
        QTest::newRow("no length, plays") << qint64(0) << qint64(5000) << QString();
        QTest::newRow("nothing") << qint64(0) << qint64(0) << QString();
    }
    void timeTextShowsLengthAndPlays()
    {
        QFETCH(qint64, duration);
        QFETCH(qint64, plays);
        QFETCH(QString, text);
        QCOMPARE(FeedTileState::timeTextOf(song(1, duration, plays)), text);
    }

    void tileTextsComeFromItsSong()
    {
        FeedList list;
        QList<Track> tracks = songs(3);
        // The featured artist in brackets is left out of both the shown title and the accessible
        // name.
        tracks[1].title = QStringLiteral("Night Drive (feat. Someone)");
        tracks[1].label = QStringLiteral("UK \u00B7 #4");
        list.setTracks(tracks);
        FeedTileState tile;
        tile.setItems(&list);
        tile.setIndex(1);
        QCOMPARE(tile.title(), QStringLiteral("Night Drive"));
        QVERIFY(tile.hasLabel());
        QCOMPARE(tile.rank(), 2);
        QCOMPARE(tile.accessibleName(), QStringLiteral("Night Drive, Artist 1"));

        // The tile follows its place in the list: another song there, or none.
        QSignalSpy changed(&tile, &FeedTileState::trackChanged);
        // The spy was attached after the tile was set up, so it counts this replacement alone.
        tracks[1] = song(9);
        list.setTracks(tracks);
        QCOMPARE(tile.track().id, QStringLiteral("s9"));
        QCOMPARE(changed.size(), 1);
        // The list now ends before index 1, so the tile keeps its index but has no song there.
        list.setTracks(songs(1));
        QVERIFY(!tile.valid());
        QVERIFY(tile.accessibleName().isEmpty());
        // More songs at the end leave a tile with an unchanged song quiet.
        FeedTileState first;
        first.setItems(&list);
        QSignalSpy firstChanged(&first, &FeedTileState::trackChanged);
        // The list holds just song 0 at this point, and mid(1) adds songs 1 to 3, so it grows
        // without a repeat.
        list.append(songs(4).mid(1));
        QCOMPARE(firstChanged.size(), 0);
    }

    void aTapPlaysThePagesListOrTogglesTheCurrentSong()
    {
        FakePlayer player;
        FeedList list;
        list.setTracks(songs(30));
        FeedTileState tile;
        tile.setPlayer(&player);
        tile.setItems(&list);
        tile.setIndex(12);

        // Another song: the whole list of the page becomes the queue, from this tile's index.
        tile.activate();
        QCOMPARE(player.plays.size(), 1);
        QCOMPARE(player.plays.last().id, QStringLiteral("s12"));
        QCOMPARE(player.queue().size(), 30);
        QCOMPARE(player.lastIndex, std::optional<int>(12));
        QVERIFY(tile.current());
        QVERIFY(tile.playing());
        QCOMPARE(tile.accessibleDescription(), QStringLiteral("Playing"));

        // The current song: pause, then resume; never a new play and never a new queue.
        tile.activate();
        // Two taps in a row must both arrive as toggles. The counts of plays and the queue staying
        // as they were show that neither tap started the song over.
        tile.activate();
        QCOMPARE(player.toggles, 2);
        QCOMPARE(player.plays.size(), 1);
        QCOMPARE(player.queue().size(), 30);

        // The state is changed at the player, not through the tile, and the tile has to follow: it
        // stays current but no longer plays.
        player.setState(PlayState::Paused);
        QVERIFY(tile.current());
        QVERIFY(!tile.playing());
        QCOMPARE(tile.accessibleDescription(), QStringLiteral("Paused"));

        // A tile past the end of the list has no song and does nothing.
        FeedTileState past;
        past.setPlayer(&player);
        past.setItems(&list);
        // Indexes end at 29, so 30 is the first place without a song. The player's counts must
        // stay at the values reached above.
        past.setIndex(30);
        past.activate();
        QCOMPARE(player.plays.size(), 1);
        QCOMPARE(player.toggles, 2);
    }

    // A new current song tells the tiles of the old and the new song, and no other.
    void onlyTheTilesWhoseStateChangedHearOfIt()
    {
        FakePlayer player;
        FeedList list;
        list.setTracks(songs(6));
        QList<FeedTileState *> tiles;
        QList<QSignalSpy *> spies;
        for (int i = 0; i < 6; ++i) {
            // The list is the parent of the tiles and deletes them. The spies have no parent and
            // are deleted by hand at the end.
            auto *tile = new FeedTileState(&list);
            tile->setPlayer(&player);
            tile->setItems(&list);
            tile->setIndex(i);
            tiles << tile;
            spies << new QSignalSpy(tile, &FeedTileState::playStateChanged);
        }
        tiles[1]->activate();
        tiles[4]->activate();
        QList<int> heard;
        for (QSignalSpy *spy : spies)
            heard << int(spy->size());
        // Tile 1 hears twice, when its song becomes current and when it stops being so; tile 4
        // hears once. The spies start after each tile's setup, which is therefore not counted.
        QCOMPARE(heard, (QList<int>{0, 2, 0, 0, 1, 0}));
        qDeleteAll(spies);
    }

    void theSpotlightFindsItsSongInTheList()
    {
        FeedList list;
        list.setTracks(songs(5));
        // song(3) is a new object, so the match is made by what the song holds and not by its
        // address.
        QCOMPARE(list.indexOf(song(3)), 3);
        QCOMPARE(list.indexOf(song(42)), -1);
        // A place outside the list gives a Track without an id instead of failing, on both sides.
        QCOMPARE(list.at(-1).id, QString());
        QCOMPARE(list.at(5).id, QString());
    }

    void towardBlackKeepsTheHueAndAlpha()
    {
        // Mixing by 0.55 leaves 0.45 of each colour channel: 200 becomes 90, 100 becomes 45 and 40
        // becomes 18. The alpha of 128 is not touched.
        const QColor mixed = FeedRules::mixTowardBlack(QColor(200, 100, 40, 128), 0.55);
        QCOMPARE(mixed.red(), 90);
        QCOMPARE(mixed.green(), 45);
        QCOMPARE(mixed.blue(), 18);
        QCOMPARE(mixed.alpha(), 128);
        QCOMPARE(FeedRules::mixTowardBlack(QColor(10, 20, 30), 0), QColor(10, 20, 30));
        QCOMPARE(FeedRules::mixTowardBlack(QColor(10, 20, 30), 1), QColor(0, 0, 0));
    }
};

// Painting text needs a GUI application object, which this macro sets up before the tests run.
QTEST_MAIN(FeedRulesTest)
#include "feed_rules_test.moc"
