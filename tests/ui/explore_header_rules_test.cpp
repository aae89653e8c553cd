// The texts and measures of Explore's header blocks: what the made-for-you line says about the
// mix's artists, the followed artists' release kinds and ages, the fresh drops' small line and
// release record, and the genre pill's slide, which never gets narrower than 36 px.

#include "ui/browse/following_feed_state.h"
#include "ui/browse/fresh_drops_ticker_state.h"
#include "ui/browse/genre_chip_rules.h"
#include "ui/browse/made_for_you_header_state.h"

#include <QTest>

// Tests functions that are called on the class itself, with values built on the spot, so no store
// or page is needed. QtTest pairs a slot with the one of the same name ending in _data and runs it
// once per row; QFETCH must repeat the column's name and type.
class ExploreHeaderRulesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Up to four artists are all named. With five, three are named and the other two counted, so
    // these rows never lead to "1 more".
    void becauseTextNamesTheMixsArtists_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << QStringList{} << QString();
        QTest::newRow("one") << QStringList{"A"} << QStringLiteral("Because you listen to A");
        QTest::newRow("two") << QStringList{"A", "B"} << QStringLiteral("Because you listen to A and B");
        QTest::newRow("four") << QStringList{"A", "B", "C", "D"} << QStringLiteral("Because you listen to A, B, C and D");
        QTest::newRow("five") << QStringList{"A", "B", "C", "D", "E"} << QStringLiteral("Because you listen to A, B, C and 2 more");
    }
    void becauseTextNamesTheMixsArtists()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, text);
        QCOMPARE(MadeForYouHeaderState::becauseText(names), text);
    }

    // The release column decides which half of the feed item is filled; for the song row the other
    // columns go unused.
    void releaseKinds_data()
    {
        QTest::addColumn<bool>("release");
        QTest::addColumn<QString>("albumType");
        QTest::addColumn<int>("trackCount");
        QTest::addColumn<bool>("isAlbum");
        QTest::addColumn<QString>("kind");
        QTest::newRow("a song") << false << QString() << 0 << false << QStringLiteral("Single");
        QTest::newRow("single, count unknown") << true << QStringLiteral("single") << 0 << true << QStringLiteral("Single");
        QTest::newRow("single of three") << true << QStringLiteral("single") << 3 << true << QStringLiteral("Single");
        // The edge between the two kinds: three tracks are still a single, four make an EP. A
        // count of 0 means unknown and leaves the type as given.
        QTest::newRow("single of four is an EP") << true << QStringLiteral("single") << 4 << true << QStringLiteral("EP");
        QTest::newRow("compilation") << true << QStringLiteral("compilation") << 12 << true << QStringLiteral("Compilation");
        QTest::newRow("album") << true << QStringLiteral("album") << 12 << true << QStringLiteral("Album");
        // With no album type and isAlbum false, the release is named a playlist, whatever its
        // track count.
        QTest::newRow("playlist") << true << QString() << 12 << false << QStringLiteral("Playlist");
    }
    void releaseKinds()
    {
        QFETCH(bool, release);
        QFETCH(QString, albumType);
        QFETCH(int, trackCount);
        QFETCH(bool, isAlbum);
        QFETCH(QString, kind);
        FeedItem item;
        // A feed item carries either a release or a track. An empty Track is enough here, since
        // the label of a song doesn't depend on its fields.
        if (release) {
            Collection collection;
            collection.albumType = albumType;
            collection.trackCount = trackCount;
            collection.isAlbum = isAlbum;
            item.release = collection;
        } else {
            item.track = Track();
        }
        QCOMPARE(FollowingFeedState::releaseKindLabel(item), kind);
    }

    // Weeks are whole sevens rounded down: 8 days give 1 week and 27 give 3.
    void agesByCalendarDays_data()
    {
        QTest::addColumn<int>("daysAgo");
        QTest::addColumn<QString>("age");
        QTest::newRow("today") << 0 << QStringLiteral("Today");
        QTest::newRow("yesterday") << 1 << QStringLiteral("Yesterday");
        QTest::newRow("six days") << 6 << QStringLiteral("6 days ago");
        QTest::newRow("a week") << 7 << QStringLiteral("1 week ago");
        QTest::newRow("eight days") << 8 << QStringLiteral("1 week ago");
        QTest::newRow("27 days") << 27 << QStringLiteral("3 weeks ago");
        // 30 days before 15 February is 16 January, and the label turns into that date. The rows
        // leave open where between 28 and 30 days the change comes.
        QTest::newRow("30 days") << 30 << QStringLiteral("Jan 16");
    }
    void agesByCalendarDays()
    {
        QFETCH(int, daysAgo);
        QFETCH(QString, age);
        // Just after midnight: a release of late yesterday evening is a day old.
        const QDateTime now(QDate(2026, 2, 15), QTime(0, 10));
        // Past days use 23:50, so the time elapsed is almost a day shorter than the calendar says:
        // the 7 day row is only 6 days and 20 minutes old, yet must read "1 week ago". Today needs
        // its own time, because 23:50 would lie after now.
        const QDateTime date = daysAgo ? QDateTime(QDate(2026, 2, 15).addDays(-daysAgo), QTime(23, 50))
                                       : QDateTime(QDate(2026, 2, 15), QTime(0, 1));
        QCOMPARE(FollowingFeedState::feedAgeLabel(date, now), age);
    }

    void dropEyebrowsAndReleases()
    {
        // Noon UTC is 10 March in time zones from UTC-12 to just short of UTC+12, which keeps the
        // day clear of midnight.
        const qint64 now = QDateTime(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC).toMSecsSinceEpoch();
        FreshDrop drop;
        drop.title = QStringLiteral("Quiet Drive");
        drop.artist = QStringLiteral("Blue Harbour");
        drop.kind = QStringLiteral("Album");
        drop.date = QStringLiteral("2026-03-10");
        drop.art = QStringLiteral("https://is1.example.com/image/600x600bb.jpg");
        drop.url = QStringLiteral("https://music.apple.com/gb/album/quiet-drive/1234567?i=1");
        QCOMPARE(FreshDropsTickerState::eyebrowText(drop, now), QStringLiteral("NEW ALBUM  \u00B7  TODAY"));
        drop.date = QStringLiteral("2026-03-09");
        QCOMPARE(FreshDropsTickerState::eyebrowText(drop, now), QStringLiteral("NEW ALBUM  \u00B7  YESTERDAY"));
        drop.date = QStringLiteral("2026-03-05");
        QCOMPARE(FreshDropsTickerState::eyebrowText(drop, now), QStringLiteral("NEW ALBUM  \u00B7  5 DAYS AGO"));
        // A date that can't be read drops the age together with its dot and leaves the kind
        // standing alone.
        drop.date = QStringLiteral("soon");
        QCOMPARE(FreshDropsTickerState::eyebrowText(drop, now), QStringLiteral("NEW ALBUM"));
        FreshDrop quote;
        quote.isQuote = true;
        QCOMPARE(FreshDropsTickerState::eyebrowText(quote, now), QStringLiteral("WORDS ON MUSIC"));

        // Puts a readable date back after "soon", because the release's year is taken from it.
        drop.date = QStringLiteral("2026-03-05");
        const Collection release = FreshDropsTickerState::dropAsCollection(drop);
        // Joins the country and the album number from the link's path; the track number in its
        // query plays no part.
        QCOMPARE(release.id, QStringLiteral("gb:1234567"));
        QCOMPARE(release.source, QStringLiteral("apple"));
        // The large artwork is the same address with the size in its file name exchanged, 600x600
        // for 1000x1000.
        QCOMPARE(release.artworkLarge, QStringLiteral("https://is1.example.com/image/1000x1000bb.jpg"));
        QCOMPARE(release.year, QStringLiteral("2026"));
        QVERIFY(release.isAlbum);
    }

    void thePillSlidesAndKeepsItsWidth()
    {
        QCOMPARE(GenreChipRules::rowWidth(), 468.0);
        QCOMPARE(GenreChipRules::spanOf(0), QPointF(0, 86));
        // The QPointF is no point here: x holds the left edge and y the right one. Chip 5 is the
        // last, so its right edge equals the row's width.
        QCOMPARE(GenreChipRules::spanOf(5), QPointF(402, 468));
        const QPointF from = GenreChipRules::spanOf(0);
        const QPointF to = GenreChipRules::spanOf(5);
        QCOMPARE(GenreChipRules::pillSpanAt(from, to, 0), from);
        QCOMPARE(GenreChipRules::pillSpanAt(from, to, 1), to);
        // Goes through 101 moments of three moves: across the whole row, back again, and between
        // two neighbours. The edges travel at different times, so the width has to be checked
        // along the way and not just at the ends.
        for (int step = 0; step <= 100; ++step) {
            const double t = step / 100.0;
            for (const auto &[a, b] : {std::pair{from, to}, std::pair{to, from}, std::pair{GenreChipRules::spanOf(2), GenreChipRules::spanOf(3)}}) {
                const QPointF pill = GenreChipRules::pillSpanAt(a, b, t);
                // The 1e-9 allows for floating point rounding at exactly 36 px.
                QVERIFY2(pill.y() - pill.x() >= 36 - 1e-9, qPrintable(QStringLiteral("t %1: %2..%3").arg(t).arg(pill.x()).arg(pill.y())));
                QVERIFY(pill.y() <= 468 + 1e-9);
            }
        }
        // Moving right, the right edge leads and the left one waits the first 12 %.
        const QPointF early = GenreChipRules::pillSpanAt(from, to, 0.1);
        // At 0.1 the move is still within those 12 %, so the left edge rests at 0 while the right
        // one has passed 86: the pill stretches before it travels.
        QCOMPARE(early.x(), 0.0);
        QVERIFY(early.y() > 86);
    }
};

// Runs on a QCoreApplication without a display, which is enough for rules that only work out texts
// and numbers.
QTEST_GUILESS_MAIN(ExploreHeaderRulesTest)
#include "explore_header_rules_test.moc"
