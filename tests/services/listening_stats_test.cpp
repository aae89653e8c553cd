/*
 * Feeds hand-built listens to computeListeningStats() with a period and a fixed "now", then checks
 * the totals, top lists and minutes per hour that come back. Nothing is stored between calls, so
 * each test states its whole input. The process time zone is the one shared state: initTestCase()
 * sets it before the tests build local times, and the expected month, year and hour boundaries
 * depend on it.
 */
#include "services/stats/listening_stats.h"
#include "support/records/test_records.h"

#include <QTest>

#include <ctime>

namespace {

// The title doubles as the id, so songs with different titles are different in both. The 200
// seconds are the track's length; the minutes in the stats come from the ms of each listen
// instead.
Track track(const QString &title, const QString &artist, const QString &genre = QString())
{
    return testSong(title, {.title = title, .artist = artist, .seconds = 200, .genre = genre});
}

ListenEvent listen(const Track &t, const QDateTime &at, qint64 ms)
{
    ListenEvent event;
    event.track = t;
    event.at = at;
    event.ms = ms;
    return event;
}

// Wall-clock time in the zone that initTestCase() sets. A constant at namespace scope would be
// built too early for that, which is why the tests call this inside their own bodies.
QDateTime local(int y, int m, int d, int h, int min, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s), Qt::LocalTime);
}

} // namespace

class ListeningStatsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // A zone with a daylight-saving change: clocks go forward on 29 March 2026 at 02:00.
        qputenv("TZ", "Europe/Berlin");
        // Makes the C library read TZ again; changing the variable alone need not affect a zone
        // that is already loaded.
        tzset();
    }

    void periodBoundaries_data()
    {
        // The period travels as an int and is cast back in the test, so the enum needs no metatype
        // of its own.
        QTest::addColumn<int>("period");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<bool>("counts");
        const QDateTime april = local(2026, 4, 10, 12, 0);
        QTest::newRow("month start counts") << int(StatsPeriod::Month) << april << local(2026, 4, 1, 0, 0) << true;
        QTest::newRow("one second before does not") << int(StatsPeriod::Month) << april << local(2026, 3, 31, 23, 59, 59) << false;
        // Now is in summer time, the start of the month in winter time. Taking now's offset for 1
        // March 00:00 would put the limit at 23:00 on 28 February, and the row for the last second
        // of February would wrongly count.
        const QDateTime afterChange = local(2026, 3, 30, 9, 0);
        QTest::newRow("month start before the clock change") << int(StatsPeriod::Month) << afterChange << local(2026, 3, 1, 0, 0) << true;
        QTest::newRow("last second of February") << int(StatsPeriod::Month) << afterChange << local(2026, 2, 28, 23, 59, 59) << false;
        QTest::newRow("year start counts") << int(StatsPeriod::Year) << april << local(2026, 1, 1, 0, 0) << true;
        QTest::newRow("last second of last year") << int(StatsPeriod::Year) << april << local(2025, 12, 31, 23, 59, 59) << false;
        QTest::newRow("all time counts everything") << int(StatsPeriod::All) << april << local(1999, 1, 1, 0, 0) << true;
    }

    void periodBoundaries()
    {
        QFETCH(int, period);
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, at);
        QFETCH(bool, counts);
        const ListeningStats stats = computeListeningStats({listen(track("t", "a"), at, 60000)}, StatsPeriod(period), now);
        QCOMPARE(stats.plays, counts ? 1 : 0);
    }

    void hoursAreLocalAcrossTheClockChange()
    {
        const Track t = track("t", "a");
        // 03:30 summer time is 01:30 UTC on the day of the change.
        const QDateTime afterJump = QDateTime(QDate(2026, 3, 29), QTime(1, 30), Qt::UTC).toLocalTime();
        QCOMPARE(afterJump.time().hour(), 3);
        // Two listens of 90 s make 3.0 minutes in hour 23 and one of 60 s makes 1.0 in hour 3.
        // With the winter offset, 01:30 UTC would land in hour 2, which that day does not have;
        // the zero for hours[2] guards against this.
        const ListeningStats stats = computeListeningStats(
            {listen(t, local(2026, 3, 28, 23, 30), 90000), listen(t, local(2026, 3, 28, 23, 30), 90000), listen(t, afterJump, 60000)},
            StatsPeriod::All, local(2026, 3, 30, 12, 0));
        QCOMPARE(stats.hours[23], 3.0);
        QCOMPARE(stats.hours[3], 1.0);
        QCOMPARE(stats.hours[2], 0.0);
        QCOMPARE(stats.minutes, 4.0);
    }

    void totalsAndTopLists()
    {
        const QDateTime now = local(2026, 5, 20, 12, 0);
        const QDateTime at = local(2026, 5, 2, 10, 0);
        const Track a1 = track("One", "Alpha", "Rock");
        const Track a2 = track("Two", "alpha & Gamma", "Rock");
        const Track b1 = track("Three", "Beta feat. Alpha", "Jazz");
        const Track c1 = track("Four", "Delta Feat. Epsilon", "  ");
        // Minutes per listen: One 2 and 1, Two 1, Three 10, Four 0.5, together 14.5. Five plays of
        // four songs.
        QList<ListenEvent> listens{listen(a1, at, 120000), listen(a1, at, 60000), listen(a2, at, 60000),
                                   listen(b1, at, 600000), listen(c1, at, 30000)};
        const ListeningStats stats = computeListeningStats(listens, StatsPeriod::Month, now);
        QCOMPARE(stats.plays, 5);
        QCOMPARE(stats.songs, 4);
        // "alpha & Gamma" counts with Alpha (lower-cased), Alpha keeps its first display form; the
        // capitalised "Feat." is no separator for the stats.
        QCOMPARE(stats.artists, 3);
        QCOMPARE(stats.topArtists.first().first, QStringLiteral("Beta"));
        // Artists rank by minutes. Beta has the 10 of "Beta feat. Alpha" to itself, since the
        // guest gets no share; Alpha has 3 + 1 = 4 and not 14.
        QCOMPARE(stats.topArtists.first().second, 10.0);
        QCOMPARE(stats.topArtists[1].first, QStringLiteral("Alpha"));
        QCOMPARE(stats.topArtists[1].second, 4.0);
        QCOMPARE(stats.topArtists[2].first, QStringLiteral("Delta Feat. Epsilon"));
        // Songs rank by plays instead: One leads with 2, although Three was heard for far longer.
        QCOMPARE(stats.topSongs.first().first.title, QStringLiteral("One"));
        QCOMPARE(stats.topSongs.first().second, 2);
        // Genres go by minutes, like artists: Jazz has 10 from one play, Rock 4 from three.
        QCOMPARE(stats.topGenre, std::optional<QString>(QStringLiteral("Jazz")));
        QCOMPARE(stats.minutes, 14.5);
    }

    void topListsAreCappedAtFive()
    {
        QList<ListenEvent> listens;
        // Listening time grows with i, from 1 s to 8 s, so the longest entry comes last. Finding
        // Artist 7 in front shows that the list is sorted before it is cut to five.
        for (int i = 0; i < 8; ++i)
            listens.append(listen(track(QString::number(i), QStringLiteral("Artist %1").arg(i)), local(2026, 5, 2, 10, 0), 1000 * (i + 1)));
        const ListeningStats stats = computeListeningStats(listens, StatsPeriod::All, local(2026, 5, 3, 0, 0));
        QCOMPARE(stats.topSongs.size(), 5);
        QCOMPARE(stats.topArtists.size(), 5);
        QCOMPARE(stats.topArtists.first().first, QStringLiteral("Artist 7"));
    }

    void noListensGiveEmptyStats()
    {
        const ListeningStats stats = computeListeningStats({}, StatsPeriod::Year, local(2026, 5, 3, 0, 0));
        QCOMPARE(stats.plays, 0);
        QVERIFY(stats.topSongs.isEmpty());
        QVERIFY(stats.topArtists.isEmpty());
        // Without listens the genre is absent, not an empty string, so a caller has to test the
        // optional before using it.
        QVERIFY(!stats.topGenre);
        for (const double minutes : stats.hours)
            QCOMPARE(minutes, 0.0);
    }

    void periodTexts()
    {
        QCOMPARE(statsPeriodText(StatsPeriod::Month), QStringLiteral("StatsPeriod.month"));
        QCOMPARE(statsPeriodText(StatsPeriod::Year), QStringLiteral("StatsPeriod.year"));
        QCOMPARE(statsPeriodText(StatsPeriod::All), QStringLiteral("StatsPeriod.all"));
    }
};

QTEST_GUILESS_MAIN(ListeningStatsTest)
#include "listening_stats_test.moc"
