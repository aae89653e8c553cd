// Recently played and Your stats over a fixture history in a zone with daylight saving
// (Europe/Berlin): the days and their headings (around midnight and across a clock change), the
// repeat counts, the queue every row plays, "Play all" and the private-session banner; the
// figures for this month, this year and all time, their words and rounding, the time of day
// listened most, the top lists and where they stand, and a top song that plays.

#include "app/store/app_store.h"
#include "support/page_window.h"
#include "support/quick_items.h"
#include "support/records/test_records.h"
#include "support/store_fixture.h"
#include "ui/listening/recently_played_list.h"
#include "ui/listening/stats_page_model.h"

#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <ctime>

// The pages are loaded on their own in a PageWindow, so the shell's plugin is not among the
// imports.
Q_IMPORT_QML_PLUGIN(Tallowen_CorePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_KitPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_ListeningPlugin)

namespace {

// The id comes from the title, so "Harbour Lights" gets "id-harbour lights" and two calls with one
// title give the same song. The default artist and the empty genre matter too: the stats tests
// count on one artist and on no genre unless they name another.
Track song(const QString &title, const QString &artist = QStringLiteral("Lumen Tide"), const QString &genre = QString())
{
    return testSong(QStringLiteral("id-") + title.trimmed().toLower(),
                    {.title = title, .artist = artist, .seconds = 200, .genre = genre});
}

// Read in the zone that initTestCase() sets. Keep clear of 02:00 to 03:00 on 29 March 2026, an
// hour that does not exist there.
QDateTime local(int y, int m, int d, int h, int min, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s), Qt::LocalTime);
}

// One of the two pages in a window over a store whose clock stands at `now`.
struct Scene {
    explicit Scene(const QDateTime &now)
        : store(&fixture.startPastGates())
        , view(*store, fixture.clock, QSize(1200, 1000))
    {
        // The clock is set after the store and the view are built but before load(), so the page
        // first works out its days and periods at `now`.
        fixture.clock.setNow(now.toMSecsSinceEpoch());
    }

    // `at` is given apart from the fixture's clock, so a test can write listens at past times and
    // in any order. The default length is one minute, which lets a number of plays double as a
    // number of minutes.
    void listen(const Track &track, const QDateTime &at, qint64 ms = 60000) { store->recordListen(track, ms, true, at); }
    bool load(const QString &file) { return view.load(QUrl(QStringLiteral("qrc:/Tallowen/Listening/") + file)); }
    QList<QQuickItem *> shown(const QString &name) const { return view.shown(name); }
    // An item that is not found reads as empty text, so a comparison fails with a message instead
    // of a null access.
    QString textOf(const QString &name) const
    {
        const QQuickItem *found = view.one(name);
        return found ? found->property("text").toString() : QString();
    }
    StatsPageModel *stats() const { return view.state<StatsPageModel>("stats"); }
    RecentlyPlayedList *history() const { return view.state<RecentlyPlayedList>("history"); }

    // The order of these members matters: the store comes from the fixture and the view takes the
    // store. Destruction runs in reverse, so the view goes before the store it shows.
    StoreFixture fixture;
    AppStore *store;
    PageWindow view;
};

// The rows of the list as "HEADING" and "title ×count".
QStringList rows(const RecentlyPlayedList &list)
{
    QStringList found;
    for (int i = 0; i < list.count(); ++i) {
        const QModelIndex index = list.index(i);
        // Headings and songs share one flat list and are told apart by their kind; a heading has
        // no track, count or queue place to print.
        if (list.data(index, RecentlyPlayedList::KindRole).toString() == QLatin1String("heading")) {
            found << list.data(index, RecentlyPlayedList::HeadingRole).toString();
        } else {
            // The number after @ is the row's place in queue(), not its place in the list. Two
            // rows of one song on different days therefore print the same number.
            found << QStringLiteral("%1 \u00D7%2 @%3")
                         .arg(list.data(index, RecentlyPlayedList::TrackRole).value<Track>().title)
                         .arg(list.data(index, RecentlyPlayedList::CountRole).toInt())
                         .arg(list.data(index, RecentlyPlayedList::QueueIndexRole).toInt());
        }
    }
    return found;
}

QStringList titles(const QList<Track> &tracks)
{
    QStringList list;
    for (const Track &track : tracks)
        list << track.title;
    return list;
}

} // namespace

class ListeningPagesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the tests. A fixed zone keeps the results around midnight the same on every
    // machine.
    void initTestCase()
    {
        // Clocks go forward on 29 March 2026 at 02:00 and back on 25 October 2026 at 03:00.
        qputenv("TZ", "Europe/Berlin");
        // qputenv() only changes the environment; tzset() makes the C library read the zone again.
        tzset();
    }

    void dayHeadings_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("heading");
        // A Monday. The weekday headings expected below are counted back from it.
        const QDate today(2026, 3, 30);
        QTest::newRow("today") << today << today << "TODAY";
        // 29 March has only 23 hours, so dividing the time between the two midnights by 24 hours
        // would give zero days and the heading "TODAY". The difference has to be taken in calendar
        // days.
        QTest::newRow("yesterday, the day of the clock change") << QDate(2026, 3, 29) << today << "YESTERDAY";
        QTest::newRow("yesterday across the change back") << QDate(2026, 10, 25) << QDate(2026, 10, 26) << "YESTERDAY";
        QTest::newRow("two days back") << QDate(2026, 3, 28) << today << "SATURDAY";
        QTest::newRow("six days back") << QDate(2026, 3, 24) << today << "TUESDAY";
        // Seven days back is a Monday like today, so a weekday name would be ambiguous; six days
        // back is the last to get one.
        QTest::newRow("a week back") << QDate(2026, 3, 23) << today << "23 MARCH";
        // The year is added because it differs from today's.
        QTest::newRow("last year") << QDate(2025, 12, 31) << today << "31 DECEMBER 2025";
    }

    void dayHeadings()
    {
        QFETCH(QDate, day);
        QFETCH(QDate, today);
        QFETCH(QString, heading);
        QCOMPARE(RecentlyPlayedList::dayHeadingLabel(day, today), heading);
    }

    void listensStandUnderTheirDaysWithRepeatCounts()
    {
        // The morning after the clock went forward.
        Scene scene(local(2026, 3, 30, 9, 0));
        const Track harbour = song(QStringLiteral("Harbour Lights"));
        const Track tide = song(QStringLiteral("Tidewater"));
        const Track moss = song(QStringLiteral("Moss on Granite"), QStringLiteral("Marrow & Moss"));
        // Yesterday: once just after midnight (an hour before the jump), once after the jump.
        scene.listen(harbour, local(2026, 3, 29, 0, 0, 30));
        // This is 01:30 UTC on the 29th, while the listen just after midnight is 23:00:30 UTC on
        // the 28th. Grouping by UTC date would put that one under Saturday.
        scene.listen(tide, local(2026, 3, 29, 3, 30));
        // Just before midnight: the day before yesterday.
        scene.listen(moss, local(2026, 3, 28, 23, 59, 30));
        // Today three times, once written otherwise (case and blanks): the same song.
        scene.listen(harbour, local(2026, 3, 30, 7, 0));
        scene.listen(tide, local(2026, 3, 30, 7, 10));
        Track shouted = harbour;
        // With another id and another spelling, only the artist and the title without case and
        // outer blanks still match. The ×3 expected for today needs the listens at 07:00, 08:00
        // and 08:30 to count as one song.
        shouted.id = QStringLiteral("other-copy");
        shouted.title = QStringLiteral("  HARBOUR lights ");
        scene.listen(shouted, local(2026, 3, 30, 8, 0));
        scene.listen(harbour, local(2026, 3, 30, 8, 30));
        QVERIFY(scene.load(QStringLiteral("RecentlyPlayedPage.qml")));
        RecentlyPlayedList &history = *scene.history();

        // Within a day the latest listen comes first: today Harbour Lights at 08:30 stands before
        // Tidewater at 07:10, yesterday Tidewater at 03:30 before Harbour Lights at 00:00:30.
        // Yesterday's rows carry the same queue places as today's, 1 and 0.
        QCOMPARE(rows(history), (QStringList{"TODAY", "Harbour Lights \u00D73 @0", "Tidewater \u00D71 @1",
                                             "YESTERDAY", "Tidewater \u00D71 @1", "Harbour Lights \u00D71 @0",
                                             "SATURDAY", "Moss on Granite \u00D71 @2"}));
        // Each song once, where its latest listen stands: the queue of every row and of "Play all".
        QCOMPARE(titles(history.queue()), (QStringList{"Harbour Lights", "Tidewater", "Moss on Granite"}));
        QCOMPARE(titles(scene.store->recentUniqueTracks()), titles(history.queue()));

        // On the page: the count after "×" only above 1.
        QTRY_VERIFY(!scene.shown(QStringLiteral("repeatCount")).isEmpty());
        QCOMPARE(scene.shown(QStringLiteral("repeatCount")).size(), 1);
        QCOMPARE(scene.shown(QStringLiteral("repeatCount")).first()->property("text").toString(), QStringLiteral("\u00D73"));

        // A row under yesterday plays the whole queue from its own song.
        FakePlayer &player = *scene.fixture.player;
        QList<QQuickItem *> titlesShown = scene.shown(QStringLiteral("trackTitle"));
        QCOMPARE(titlesShown.size(), 5);
        // Headings have no title item, so the five are Harbour Lights, Tidewater, Tidewater,
        // Harbour Lights and Moss on Granite. Index 3 is the row under yesterday; index 0 has the
        // same text but stands under today.
        QQuickItem *yesterdaysHarbour = titlesShown.at(3);
        QCOMPARE(yesterdaysHarbour->property("text").toString(), QStringLiteral("Harbour Lights"));
        QQuickItem *row = yesterdaysHarbour;
        // Climbs from the title to the row around it, recognised by its "queue" property.
        while (row && row->property("queue").isNull())
            row = row->parentItem();
        QVERIFY(row);
        QVERIFY(QMetaObject::invokeMethod(row, "activate"));
        QTRY_COMPARE(player.plays.size(), 1);
        QCOMPARE(titles(player.queue()), titles(history.queue()));
        // The place in the queue, not in the list, where this row is number 5 counting headings
        // from 0.
        QCOMPARE(*player.lastIndex, 0);

        // "Play all": the queue from its first song.
        pressAccessibly(scene.shown(QStringLiteral("playAllRecent")).first());
        // Harbour Lights is already the current song, yet "Play all" has to start it anew, hence a
        // second play.
        QTRY_COMPARE(player.plays.size(), 2);
        QCOMPARE(player.plays.last().title, QStringLiteral("Harbour Lights"));
        QCOMPARE(titles(player.queue()), titles(history.queue()));

        // A new listen shows at once, at the top; the rows it does not concern keep their views,
        // so one that has the keyboard focus keeps it.
        const QPointer<QQuickItem> kept(row);
        row->forceActiveFocus();
        // A reset would make the view rebuild its rows and drop the focus, so the model must
        // report the change as inserts, moves or updates.
        QSignalSpy resets(&history, &QAbstractItemModel::modelReset);
        scene.listen(moss, local(2026, 3, 30, 8, 45));
        // Moss on Granite moves to the front of the queue, so its Saturday row goes from 2 to 0
        // and the other songs shift up by one, although their rows are otherwise unchanged.
        QCOMPARE(rows(history), (QStringList{"TODAY", "Moss on Granite \u00D71 @0", "Harbour Lights \u00D73 @1",
                                             "Tidewater \u00D71 @2", "YESTERDAY", "Tidewater \u00D71 @2",
                                             "Harbour Lights \u00D71 @1", "SATURDAY", "Moss on Granite \u00D71 @0"}));
        QCOMPARE(resets.count(), 0);
        // Gives the event loop a turn in which a discarded row would be deleted; checked at once,
        // the pointer could still be set.
        QTest::qWait(10);
        QVERIFY(kept);
        // The row's index is its queue place, updated in the living item from 0 to 1.
        QCOMPARE(kept->property("index").toInt(), 1);
        QVERIFY(kept->hasActiveFocus());
    }

    void aPrivateSessionSaysNothingIsAdded()
    {
        Scene scene(local(2026, 3, 30, 9, 0));
        scene.store->setPrivateSession(true);
        QVERIFY(scene.load(QStringLiteral("RecentlyPlayedPage.qml")));
        // With an empty history: the banner, the empty message, and no "Play all".
        QVERIFY(!scene.shown(QStringLiteral("privateBanner")).isEmpty());
        QVERIFY(!scene.shown(QStringLiteral("recentEmpty")).isEmpty());
        QVERIFY(scene.shown(QStringLiteral("playAllRecent")).isEmpty());
        // What is played now is not added.
        scene.listen(song(QStringLiteral("Tidewater")), local(2026, 3, 30, 8, 0));
        // The count includes headings, so zero also means that no empty "TODAY" was left behind.
        QCOMPARE(scene.history()->count(), 0);
        pressAccessibly(scene.shown(QStringLiteral("turnOffPrivate")).first());
        QVERIFY(!scene.store->privateSession());
        QTRY_VERIFY(scene.shown(QStringLiteral("privateBanner")).isEmpty());
    }

    void theStatsOfEachPeriod_data()
    {
        QTest::addColumn<int>("period");
        QTest::addColumn<int>("plays");
        QTest::addColumn<QString>("empty");
        // The periods contain each other: March and Spring make 2, February brings the year to 3,
        // and Old brings all time to 4.
        QTest::newRow("this month") << int(StatsPageModel::Period::Month) << 2 << "Nothing played this month yet.";
        QTest::newRow("this year") << int(StatsPageModel::Period::Year) << 3 << "Nothing played this year yet.";
        QTest::newRow("all time") << int(StatsPageModel::Period::All) << 4 << "Play some music and your stats appear here.";
    }

    void theStatsOfEachPeriod()
    {
        QFETCH(int, period);
        QFETCH(int, plays);
        QFETCH(QString, empty);
        // After the clock went forward in March.
        Scene scene(local(2026, 3, 30, 9, 0));
        // Last year; the last seconds of February; the first of March; after the clock change.
        scene.listen(song(QStringLiteral("Old")), local(2025, 12, 31, 23, 59), 60000);
        // Guards the start of the month. Midnight on 1 March worked out with the summer offset in
        // force on the 30th would be 23:00 on 28 February, and this listen would wrongly count for
        // March.
        scene.listen(song(QStringLiteral("February")), local(2026, 2, 28, 23, 59, 30), 60000);
        scene.listen(song(QStringLiteral("March")), local(2026, 3, 1, 0, 0, 30), 60000);
        scene.listen(song(QStringLiteral("Spring")), local(2026, 3, 29, 3, 30), 60000);
        QVERIFY(scene.load(QStringLiteral("StatsPage.qml")));
        StatsPageModel &stats = *scene.stats();
        stats.setPeriod(StatsPageModel::Period(period));
        QCOMPARE(stats.plays(), plays);
        QCOMPARE(scene.textOf(QStringLiteral("statsMinutes")), QString::number(plays));
        // One arg() fills both %1, which works because every listen is of a different song. Each
        // row expects at least 2, so the plurals hold.
        QCOMPARE(scene.textOf(QStringLiteral("statsCounts")),
                 QStringLiteral("%1 plays \u00B7 %1 songs \u00B7 1 artist").arg(plays));
        // The message follows the period even while there are figures to show, so it can be
        // checked without emptying the history.
        QCOMPARE(stats.emptyMessage(), empty);
        QCOMPARE(stats.headline(), period == int(StatsPageModel::Period::All) ? QStringLiteral("YOU LISTENED SO FAR")
                                   : period == int(StatsPageModel::Period::Year) ? QStringLiteral("YOU LISTENED THIS YEAR")
                                                                                 : QStringLiteral("YOU LISTENED THIS MONTH"));
    }

    void aMonthWithoutListensSaysSo()
    {
        Scene scene(local(2026, 4, 2, 12, 0));
        // Half a minute before April: outside this month, but enough to fill the all-time view
        // below.
        scene.listen(song(QStringLiteral("March")), local(2026, 3, 31, 23, 59, 30), 60000);
        QVERIFY(scene.load(QStringLiteral("StatsPage.qml")));
        StatsPageModel &stats = *scene.stats();
        stats.setPeriod(StatsPageModel::Period::Month);
        QCOMPARE(scene.shown(QStringLiteral("statsEmpty")).size(), 1);
        QCOMPARE(scene.shown(QStringLiteral("statsEmpty")).first()->property("message").toString(),
                 QStringLiteral("Nothing played this month yet."));
        QVERIFY(scene.shown(QStringLiteral("statsSummary")).isEmpty());
        stats.setPeriod(StatsPageModel::Period::All);
        QVERIFY(scene.shown(QStringLiteral("statsEmpty")).isEmpty());
        QCOMPARE(scene.shown(QStringLiteral("statsSummary")).size(), 1);
    }

    void minutesAndWords_data()
    {
        QTest::addColumn<QList<qint64>>("listens"); // ms each, at one minute apart
        QTest::addColumn<QString>("minutes");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("counts");
        // Minutes are rounded to the nearest, halves up: 90,000 / 60,000 = 1.5 gives 2, 0.5 gives
        // 1, and 20 seconds, a third of a minute, gives 0.
        QTest::newRow("90 s: 2 minutes") << QList<qint64>{90000} << "2" << "minutes" << "1 play \u00B7 1 song \u00B7 1 artist";
        QTest::newRow("30 s: 1 minute") << QList<qint64>{30000} << "1" << "minute" << "1 play \u00B7 1 song \u00B7 1 artist";
        // Zero takes the plural; only exactly 1 reads "minute".
        QTest::newRow("20 s: 0 minutes") << QList<qint64>{20000} << "0" << "minutes" << "1 play \u00B7 1 song \u00B7 1 artist";
        // 74,040,000 / 60,000 = 1,234. The length counts in full although it runs far past the
        // scene's clock.
        QTest::newRow("thousands grouped") << QList<qint64>{74040000} << "1,234" << "minutes" << "1 play \u00B7 1 song \u00B7 1 artist";
        QTest::newRow("two plays of one song") << QList<qint64>{60000, 60000} << "2" << "minutes" << "2 plays \u00B7 1 song \u00B7 1 artist";
    }

    void minutesAndWords()
    {
        QFETCH(QList<qint64>, listens);
        QFETCH(QString, minutes);
        QFETCH(QString, word);
        QFETCH(QString, counts);
        // No period is chosen in this test. The listens fall on the clock's own day, so they lie
        // within the month, the year and all time alike.
        Scene scene(local(2026, 5, 20, 12, 0));
        for (qsizetype i = 0; i < listens.size(); ++i)
            scene.listen(song(QStringLiteral("Tidewater")), local(2026, 5, 20, 10, int(i)), listens.at(i));
        QVERIFY(scene.load(QStringLiteral("StatsPage.qml")));
        QCOMPARE(scene.textOf(QStringLiteral("statsMinutes")), minutes);
        QCOMPARE(scene.textOf(QStringLiteral("statsMinutesWord")), word);
        QCOMPARE(scene.textOf(QStringLiteral("statsCounts")), counts);
    }

    void theTimeOfDayAndTheTopGenre()
    {
        Scene scene(local(2026, 5, 20, 23, 0));
        // Equal minutes at 09:00 and 21:00: the earlier hour wins. No genre anywhere.
        scene.listen(song(QStringLiteral("Morning")), local(2026, 5, 20, 9, 0), 120000);
        scene.listen(song(QStringLiteral("Evening")), local(2026, 5, 20, 21, 0), 120000);
        QVERIFY(scene.load(QStringLiteral("StatsPage.qml")));
        StatsPageModel &stats = *scene.stats();
        QCOMPARE(stats.peakText(), QStringLiteral("in the morning"));
        QVERIFY(scene.shown(QStringLiteral("topGenreTile")).isEmpty());
        QCOMPARE(scene.shown(QStringLiteral("peakTile")).size(), 1);
        // A genre appears with the next listen.
        scene.listen(song(QStringLiteral("Night"), QStringLiteral("Lumen Tide"), QStringLiteral("Electronic")),
                     local(2026, 5, 20, 20, 0), 600000);
        // Ten minutes at 20:00 beat the two at 09:00 and at 21:00, so the same listen brings the
        // genre and moves the peak to the evening.
        QCOMPARE(stats.topGenre(), QStringLiteral("Electronic"));
        QCOMPARE(stats.peakText(), QStringLiteral("in the evening"));
        QTRY_COMPARE(scene.shown(QStringLiteral("topGenreTile")).size(), 1);

        // Tries the first hour of each part of the day, and 4 as the last hour of the night, which
        // runs over midnight from 22.
        QCOMPARE(StatsPageModel::timeOfDayText(4), QStringLiteral("late at night"));
        QCOMPARE(StatsPageModel::timeOfDayText(5), QStringLiteral("in the morning"));
        QCOMPARE(StatsPageModel::timeOfDayText(12), QStringLiteral("in the afternoon"));
        QCOMPARE(StatsPageModel::timeOfDayText(17), QStringLiteral("in the evening"));
        QCOMPARE(StatsPageModel::timeOfDayText(22), QStringLiteral("late at night"));
    }

    void theTopListsAndWhereTheyStand()
    {
        Scene scene(local(2026, 5, 20, 23, 0));
        // A big artist and a tiny one: the tiny one's bar still gets 4 % of the width.
        for (int i = 0; i < 3; ++i)
            scene.listen(song(QStringLiteral("Big")), local(2026, 5, 20, 10, i), 6000000);
        // 6,000 ms against the big artist's 3 × 6,000,000 is a share of about 0.0003, far below
        // the 0.04 expected further down.
        scene.listen(song(QStringLiteral("Tiny"), QStringLiteral("Marrow & Moss")), local(2026, 5, 20, 11, 0), 6000);
        QVERIFY(scene.load(QStringLiteral("StatsPage.qml")));
        StatsPageModel &stats = *scene.stats();
        const QVariantList artists = stats.topArtists();
        QCOMPARE(artists.size(), 2);
        QCOMPARE(artists.at(0).toMap().value("name").toString(), QStringLiteral("Lumen Tide"));
        QCOMPARE(artists.at(0).toMap().value("minutesText").toString(), QStringLiteral("300 min"));
        // Shares are relative to the top artist, not to the total, so the first is exactly 1.
        QCOMPARE(artists.at(0).toMap().value("share").toDouble(), 1.0);
        // The song is credited to "Marrow & Moss"; the list counts it for the name before the "&".
        QCOMPARE(artists.at(1).toMap().value("name").toString(), QStringLiteral("Marrow"));
        QCOMPARE(artists.at(1).toMap().value("share").toDouble(), 0.04);
        const QVariantList songs = stats.topSongs();
        QCOMPARE(songs.at(0).toMap().value("playsText").toString(), QStringLiteral("3 plays"));
        QCOMPARE(songs.at(1).toMap().value("playsText").toString(), QStringLiteral("1 play"));

        // A top song plays the top songs from its own, even when it is the current one.
        FakePlayer &player = *scene.fixture.player;
        QList<QQuickItem *> rowsShown = scene.shown(QStringLiteral("topSong"));
        QCOMPARE(rowsShown.size(), 2);
        pressAccessibly(rowsShown.at(1));
        QTRY_COMPARE(player.plays.size(), 1);
        QCOMPARE(player.plays.first().title, QStringLiteral("Tiny"));
        QCOMPARE(titles(player.queue()), (QStringList{"Big", "Tiny"}));
        QCOMPARE(*player.lastIndex, 1);
        // Pressing the current song again starts it over: a second play and no toggle.
        pressAccessibly(rowsShown.at(1));
        QTRY_COMPARE(player.plays.size(), 2);
        QCOMPARE(player.toggles, 0);

        // The two lists side by side above 860 px of content, stacked at 860.
        QQuickItem *tops = scene.shown(QStringLiteral("statsTops")).first();
        QQuickItem *songsCard = scene.shown(QStringLiteral("topSongsCard")).first();
        QQuickItem *artistsCard = scene.shown(QStringLiteral("topArtistsCard")).first();
        // 36 px of the page's width lie outside the lists, so 897 leaves 861. The next check
        // confirms that sum before the layout is judged.
        scene.view.page->setWidth(861 + 36);
        QCOMPARE(tops->width(), 861.0);
        QVERIFY(tops->property("sideBySide").toBool());
        QCOMPARE(artistsCard->y(), songsCard->y());
        scene.view.page->setWidth(860 + 36);
        QVERIFY(!tops->property("sideBySide").toBool());
        // Stacked means fully below: the artists start past the bottom edge of the songs card.
        QVERIFY(artistsCard->y() > songsCard->y() + songsCard->height());
    }

    void aPrivateSessionKeepsTheFiguresAndSaysSo()
    {
        Scene scene(local(2026, 5, 20, 23, 0));
        scene.listen(song(QStringLiteral("Before")), local(2026, 5, 20, 10, 0), 60000);
        QVERIFY(scene.load(QStringLiteral("StatsPage.qml")));
        QCOMPARE(scene.textOf(QStringLiteral("statsNote")), QStringLiteral("Worked out on this PC from what you listen to in Tallowen."));
        // Switched on after the page has loaded, so the note has to follow the store live, while
        // the listen already counted stays.
        scene.store->setPrivateSession(true);
        QCOMPARE(scene.textOf(QStringLiteral("statsNote")), QStringLiteral("Private session is on: what you play now isn\u2019t counted."));
        QCOMPARE(scene.stats()->plays(), 1);
        QCOMPARE(scene.shown(QStringLiteral("statsSummary")).size(), 1);
    }

    void formatThousands_data()
    {
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << qint64(0) << "0";
        QTest::newRow("999") << qint64(999) << "999";
        // The smallest number with a separator; 999 before it must stay bare, and the last row
        // needs two.
        QTest::newRow("1000") << qint64(1000) << "1,000";
        QTest::newRow("1234567") << qint64(1234567) << "1,234,567";
    }

    void formatThousands()
    {
        QFETCH(qint64, number);
        QFETCH(QString, text);
        QCOMPARE(StatsPageModel::formatThousands(number), text);
    }
};

// The application object exists before initTestCase() sets the zone, which is why the zone has to
// be read again there.
QTEST_MAIN(ListeningPagesTest)
#include "listening_pages_test.moc"
