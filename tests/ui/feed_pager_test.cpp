// The endless feed's pager against a feed that answers on a manual clock: songs already taken are
// dropped, pages with nothing new are skipped until three in a row end the feed, a failed page
// waits for a retry (before or after songs were shown), 900 songs end it, and a reset or the
// pager's end makes the page in flight change nothing.

#include "core/records/song_keys.h"
#include "support/manual_clock.h"
#include "ui/browse/feed_pager.h"

#include <QTest>

#include <functional>
#include <memory>
#include <stdexcept>

namespace {

Track song(const QString &title, const QString &artist = QStringLiteral("Ana"), const QString &source = QStringLiteral("audius"))
{
    Track track;
    track.id = source + QLatin1Char(':') + title;
    track.title = title;
    track.artist = artist;
    track.source = source;
    return track;
}

QList<Track> songs(int from, int count)
{
    QList<Track> list;
    for (int i = from; i < from + count; ++i)
        list << song(QStringLiteral("Song %1").arg(i));
    return list;
}

QStringList titles(const QList<Track> &tracks)
{
    QStringList list;
    for (const Track &track : tracks)
        list << track.title;
    return list;
}

// A feed whose page n answers 100 ms after it is asked: pages[n], a failure for a page in
// `failing`, and nothing past the table.
struct ClockFeed {
    ManualClock clock;
    QList<QList<Track>> pages;
    QSet<int> failing;
    QList<int> asked;

    FeedPager::Loader loader()
    {
        return [this](int page) -> QCoro::Task<QList<Track>> {
            asked << page;
            co_await clock.sleep(100);
            if (failing.contains(page))
                throw std::runtime_error("Couldn’t reach the service.");
            co_return pages.value(page);
        };
    }
    void answer() { clock.advance(100); }
};

} // namespace

class FeedPagerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pagesGrowTheFeedOneAtATime()
    {
        ClockFeed feed;
        feed.pages = {songs(0, 3), songs(3, 2)};
        FeedPager pager(feed.loader());
        int notes = 0;
        connect(&pager, &FeedPager::changed, this, [&] { ++notes; });

        pager.loadMore();
        QVERIFY(pager.loading());
        // A second request while one runs asks nothing more.
        pager.loadMore();
        feed.answer();
        QCOMPARE(feed.asked, QList<int>{0});
        QVERIFY(!pager.loading());
        QCOMPARE(titles(pager.items()), (QStringList{"Song 0", "Song 1", "Song 2"}));
        QCOMPARE(notes, 2);

        const QList<Track> first = pager.items();
        pager.loadMore();
        feed.answer();
        QCOMPARE(pager.count(), 5);
        QCOMPARE(pager.page(), 2);
        // Growth is a new list: the one handed out before stays as it was.
        QCOMPARE(first.size(), 3);
    }

    void songsAlreadyTakenAreDroppedByTheirKey()
    {
        ClockFeed feed;
        // The same song from another source, and twice within one page.
        feed.pages = {{song("Tide"), song("Moss")}, {song("tide ", "ANA", "spotify"), song("Salt"), song("Salt")}};
        FeedPager pager(feed.loader());
        pager.loadMore();
        feed.answer();
        pager.loadMore();
        feed.answer();
        QCOMPARE(titles(pager.items()), (QStringList{"Tide", "Moss", "Salt"}));
    }

    void pagesWithNothingNewAreSkippedAndThreeEndTheFeed()
    {
        ClockFeed feed;
        feed.pages = {songs(0, 2), songs(0, 2), {}, songs(2, 1), songs(0, 3), {}, songs(1, 1)};
        FeedPager pager(feed.loader());
        pager.loadMore();
        feed.answer();
        // Two pages bring nothing new; the third does, in the same load.
        pager.loadMore();
        for (int i = 0; i < 3; ++i)
            feed.answer();
        QCOMPARE(pager.count(), 3);
        QVERIFY(!pager.exhausted());
        QVERIFY(!pager.loading());

        pager.loadMore();
        for (int i = 0; i < 3; ++i)
            feed.answer();
        QVERIFY(pager.exhausted());
        QVERIFY(!pager.loading());
        QCOMPARE(feed.asked, (QList<int>{0, 1, 2, 3, 4, 5, 6}));
        // An ended feed asks for nothing.
        pager.loadMore();
        QCOMPARE(feed.asked.size(), 7);
    }

    void aFailedPageWaitsForARetry_data()
    {
        QTest::addColumn<bool>("songsShown");
        QTest::newRow("before any song") << false;
        QTest::newRow("after songs were shown") << true;
    }
    void aFailedPageWaitsForARetry()
    {
        QFETCH(bool, songsShown);
        ClockFeed feed;
        feed.pages = {songs(0, 4), songs(4, 4)};
        FeedPager pager(feed.loader());
        if (songsShown) {
            pager.loadMore();
            feed.answer();
        }
        const int failingPage = songsShown ? 1 : 0;
        feed.failing = {failingPage};
        pager.loadMore();
        feed.answer();
        QVERIFY(pager.failed());
        QCOMPARE(pager.error(), QStringLiteral("Couldn’t reach the service."));
        // Never the end of the catalogue, and nothing is busy any more.
        QVERIFY(!pager.exhausted());
        QVERIFY(!pager.loading());
        QCOMPARE(pager.page(), failingPage);
        QCOMPARE(pager.count(), songsShown ? 4 : 0);

        feed.failing.clear();
        pager.loadMore();
        QVERIFY(!pager.failed());
        QVERIFY(pager.loading());
        feed.answer();
        QCOMPARE(pager.count(), songsShown ? 8 : 4);
        QVERIFY(!pager.failed());
    }

    void nineHundredSongsEndTheFeed()
    {
        ClockFeed feed;
        for (int page = 0; page < 20; ++page)
            feed.pages << songs(page * 60, 60);
        FeedPager pager(feed.loader());
        for (int i = 0; i < 15; ++i) {
            QVERIFY(!pager.exhausted());
            pager.loadMore();
            feed.answer();
        }
        QCOMPARE(pager.count(), FeedPager::ItemCap);
        QVERIFY(pager.exhausted());
    }

    void aResetWinsOverThePageInFlight()
    {
        ClockFeed feed;
        feed.pages = {songs(0, 3), songs(3, 3)};
        FeedPager pager(feed.loader());
        pager.loadMore();
        feed.answer();
        pager.loadMore();
        pager.reset();
        QCOMPARE(pager.count(), 0);
        QVERIFY(!pager.loading());
        feed.answer();
        // The old page 1 came back after the reset and is dropped.
        QCOMPARE(pager.count(), 0);
        QCOMPARE(pager.page(), 0);

        pager.loadMore();
        feed.answer();
        QCOMPARE(titles(pager.items()), (QStringList{"Song 0", "Song 1", "Song 2"}));
    }

    void aFailureAfterAResetIsDroppedToo()
    {
        ClockFeed feed;
        feed.failing = {0};
        FeedPager pager(feed.loader());
        pager.loadMore();
        pager.reset();
        feed.answer();
        QVERIFY(!pager.failed());
        QVERIFY(!pager.loading());
    }

    void aRetiredOrDeletedPagerIgnoresItsLoads()
    {
        ClockFeed feed;
        feed.pages = {songs(0, 3)};
        auto pager = std::make_unique<FeedPager>(feed.loader());
        pager->loadMore();
        pager->retire();
        feed.answer();
        QCOMPARE(pager->count(), 0);

        pager->loadMore();
        QVERIFY(pager->loading() || pager->count() == 0);
        pager.reset();
        // The page arrives for a pager that is gone.
        feed.answer();
    }
};

QTEST_GUILESS_MAIN(FeedPagerTest)
#include "feed_pager_test.moc"
