// The Explore page's state over a store on fake services: which feed each tab pages, a tab that
// keeps its songs while another shows, "New mix" on both kinds of tab, a failed first page and
// its retry, the songs marked "Not interested" leaving the list and its sections, and the new mix
// that waits while the user reads far down the "For you" feed.

#include "core/records/song_keys.h"
#include "support/fakes/recommendations/fake_recommendation_sources.h"
#include "support/store_fixture.h"
#include "ui/browse/explore_page_state.h"

#include <QTest>

#include <memory>
#include <stdexcept>

namespace {

Track song(const QString &title, const QString &artist = QStringLiteral("Ana"))
{
    Track track;
    track.id = QStringLiteral("id-") + title;
    track.title = title;
    track.artist = artist;
    return track;
}

QList<Track> songs(const QString &prefix, int count)
{
    QList<Track> list;
    for (int i = 0; i < count; ++i)
        list << song(prefix + QString::number(i));
    return list;
}

} // namespace

class ExplorePageStateTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<StoreFixture> m_fixture;
    AppStore *m_store = nullptr;
    FakeRecommendationEngine *m_engine = nullptr;

    // Runs what the page runs after the frame: the next page, and the answers of the fakes.
    void settle() { QTest::qWait(1); QCoreApplication::processEvents(); QCoreApplication::processEvents(); }

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<StoreFixture>();
        m_store = &m_fixture->startPastGates();
        m_engine = m_fixture->engine;
        QVERIFY(m_engine);
    }
    void cleanup()
    {
        m_fixture.reset();
    }

    void eachTabPagesItsOwnFeed()
    {
        m_engine->genrePages.insert(QStringLiteral("@0"), songs(QStringLiteral("popular"), 30));
        m_engine->genrePages.insert(QStringLiteral("Hip-Hop/Rap@0"), songs(QStringLiteral("rap"), 12));
        ExplorePageState page;
        page.setStore(m_store);
        QCOMPARE(page.tabLabels(), (QStringList{"For you", "Electronic", "Hip-hop", "Pop", "Rock", "Chill"}));
        // No mix and no favourite artist yet: "For you" shows what is popular.
        QCOMPARE(page.status(), QStringLiteral("skeleton"));
        page.requestMore();
        settle();
        QCOMPARE(m_engine->genrePagesAsked, QStringList{"@0"});
        QCOMPARE(page.list()->count(), 30);
        QCOMPARE(page.status(), QStringLiteral("hero"));
        QCOMPARE(page.heroLabel(), QStringLiteral("POPULAR NOW"));
        QCOMPARE(page.sections()->count(), 4); // mosaic, records, quick, deck: songs 1 to 29

        page.selectTab(2);
        QCOMPARE(page.tabLabel(), QStringLiteral("Hip-hop"));
        QCOMPARE(page.list()->count(), 0);
        page.requestMore();
        settle();
        QCOMPARE(m_engine->genrePagesAsked.last(), QStringLiteral("Hip-Hop/Rap@0"));
        QCOMPARE(page.list()->at(0).title, QStringLiteral("rap0"));
        QCOMPARE(page.heroLabel(), QStringLiteral("HOT IN HIP-HOP"));
        QCOMPARE(page.sectionTitle(page.sections()->plans().first()), QStringLiteral("Fresh in Hip-hop"));

        // Back on "For you" the songs are there as they were, without a new page.
        const int asked = int(m_engine->genrePagesAsked.size());
        page.selectTab(0);
        QCOMPARE(page.list()->count(), 30);
        QCOMPARE(m_engine->genrePagesAsked.size(), asked);
        QCOMPARE(page.sectionTitle(page.sections()->plans().first()), QStringLiteral("Picked for you"));
    }

    void forYouStartsWithTheMixThenFollowsTheTaste()
    {
        m_engine->builtAt = 1000;
        m_engine->setMix(songs(QStringLiteral("mix"), 8), {QStringLiteral("Ana")});
        m_engine->top = {ArtistAffinity{QStringLiteral("Ana"), 0.9, QString()}};
        m_engine->forYouPage = songs(QStringLiteral("taste"), 6);
        ExplorePageState page;
        page.setStore(m_store);
        page.requestMore();
        settle();
        QCOMPARE(page.list()->at(0).title, QStringLiteral("mix0"));
        QCOMPARE(page.heroLabel(), QStringLiteral("TOP PICK"));
        page.requestMore();
        settle();
        QCOMPARE(m_engine->forYouPagesAsked, 1);
        QCOMPARE(page.list()->count(), 14);
        QVERIFY(m_engine->genrePagesAsked.isEmpty());
    }

    void noPageIsAskedWhileTheFirstMixIsBuilt()
    {
        m_engine->isBuilding = true;
        ExplorePageState page;
        page.setStore(m_store);
        QVERIFY(page.waitingForMix());
        page.requestMore();
        settle();
        QVERIFY(m_engine->genrePagesAsked.isEmpty());
        QCOMPARE(page.status(), QStringLiteral("skeleton"));

        m_engine->finishBuild(songs(QStringLiteral("mix"), 6), {QStringLiteral("Ana")}, 5000);
        QVERIFY(!page.waitingForMix());
        page.requestMore();
        settle();
        QCOMPARE(page.list()->at(0).title, QStringLiteral("mix0"));
    }

    void aNewMixWaitsWhileTheUserReadsFarDown()
    {
        m_engine->builtAt = 1000;
        m_engine->setMix(songs(QStringLiteral("old"), 30), {});
        ExplorePageState page;
        page.setStore(m_store);
        page.setListAttached(true);
        page.requestMore();
        settle();
        QCOMPARE(page.list()->at(0).title, QStringLiteral("old0"));
        QVERIFY(page.takeEntrance(1));
        QVERIFY(!page.takeEntrance(1));

        page.setScrollOffset(1200);
        m_engine->finishBuild(songs(QStringLiteral("new"), 30), {}, 2000);
        QVERIFY(page.forYouResetPending());
        QCOMPARE(page.list()->at(0).title, QStringLiteral("old0"));
        // Still far down: nothing changes; back near the top: the new mix comes in.
        page.setScrollOffset(500);
        QCOMPARE(page.list()->at(0).title, QStringLiteral("old0"));
        page.setScrollOffset(120);
        QVERIFY(!page.forYouResetPending());
        QCOMPARE(m_engine->pagingResets, 1);
        page.requestMore();
        settle();
        QCOMPARE(page.list()->at(0).title, QStringLiteral("new0"));
        // The sections play their entrance again.
        QVERIFY(page.takeEntrance(1));

        // A mix the user asked for comes in wherever the list is.
        page.setScrollOffset(2000);
        page.refreshTab(0);
        QCOMPARE(m_engine->forcedRefreshes, 1);
        m_engine->finishBuild(songs(QStringLiteral("asked"), 30), {}, 3000);
        QVERIFY(!page.forYouResetPending());
        page.requestMore();
        settle();
        QCOMPARE(page.list()->at(0).title, QStringLiteral("asked0"));

        // On another tab a new mix resets "For you" at once.
        page.selectTab(1);
        m_engine->finishBuild(songs(QStringLiteral("later"), 30), {}, 4000);
        QVERIFY(!page.forYouResetPending());
        QCOMPARE(m_engine->pagingResets, 3);
    }

    void newMixOnAGenreTabStartsItsFeedAgain()
    {
        m_engine->genrePages.insert(QStringLiteral("Rock@0"), songs(QStringLiteral("rock"), 10));
        ExplorePageState page;
        page.setStore(m_store);
        page.selectTab(4);
        page.requestMore();
        settle();
        QCOMPARE(page.list()->count(), 10);
        QVERIFY(page.takeEntrance(1));
        page.refreshTab(4);
        QCOMPARE(page.list()->count(), 0);
        QCOMPARE(page.status(), QStringLiteral("skeleton"));
        page.requestMore();
        settle();
        QCOMPARE(page.list()->count(), 10);
        QCOMPARE(m_engine->genrePagesAsked.count(QStringLiteral("Rock@0")), 2);
        QVERIFY(page.takeEntrance(1));
        QCOMPARE(m_engine->forcedRefreshes, 0);
    }

    void aFailedFirstPageShowsTheFailureUntilTried()
    {
        bool failing = true;
        m_engine->genreFeed = [&](QString, int) -> QCoro::Task<QList<Track>> {
            if (failing)
                throw std::runtime_error("Couldn’t reach the service.");
            co_return songs(QStringLiteral("back"), 12);
        };
        ExplorePageState page;
        page.setStore(m_store);
        page.requestMore();
        settle();
        QCOMPARE(page.status(), QStringLiteral("failure"));
        QCOMPARE(page.footer(), QStringLiteral("none"));
        QVERIFY(!page.loading());
        // Nothing tries again by itself.
        page.requestMore();
        settle();
        QCOMPARE(m_engine->genrePagesAsked.size(), 1);

        failing = false;
        page.retry();
        settle();
        QCOMPARE(page.status(), QStringLiteral("hero"));
        QCOMPARE(page.list()->count(), 12);
        QCOMPARE(page.footer(), QStringLiteral("more"));

        // A later page that fails offers to try again below the songs; it is not the end.
        failing = true;
        page.requestMore();
        settle();
        QCOMPARE(page.footer(), QStringLiteral("failure"));
        QVERIFY(!page.exhausted());
    }

    // The real engine's feed over the fake catalogue's trending lists: page after page until the
    // lists run dry, repeats across the week's and the month's lists dropped, then the end and the
    // last songs in a grid of tiles.
    void endlessPagingThroughTheFeed()
    {
        m_fixture = std::make_unique<StoreFixture>();
        m_fixture->fakeEngine = false;
        // Pages of 60 from the week's and the month's lists; the month's repeats half the week's.
        QList<Track> week;
        QList<Track> month;
        for (int i = 0; i < 130; ++i)
            week << song(QStringLiteral("w%1").arg(i), QStringLiteral("Artist %1").arg(i % 9));
        for (int i = 0; i < 130; ++i)
            month << (i % 2 ? week.at(i) : song(QStringLiteral("m%1").arg(i), QStringLiteral("Artist %1").arg(i % 9)));
        for (int offset = 0; offset < 130; offset += 60) {
            m_fixture->recommendationSources.feedPages.insert(QStringLiteral("@%1/week").arg(offset), week.mid(offset, 60));
            m_fixture->recommendationSources.feedPages.insert(QStringLiteral("@%1/month").arg(offset), month.mid(offset, 60));
        }
        m_store = &m_fixture->startPastGates();
        ExplorePageState page;
        page.setStore(m_store);
        int loads = 0;
        while (!page.exhausted() && loads < 20) {
            page.requestMore();
            QTRY_VERIFY(!page.loading());
            settle();
            ++loads;
        }
        QVERIFY(page.exhausted());
        QVERIFY(!page.failed());
        // 130 of the week's songs and the 65 of the month's that are not the week's.
        QCOMPARE(page.list()->count(), 195);
        QSet<QString> keys;
        for (const Track &track : page.list()->tracks())
            keys.insert(songKey(track));
        QCOMPARE(keys.size(), 195);
        QCOMPARE(page.footer(), QStringLiteral("end"));
        const QList<FeedSectionPlan> plans = page.sections()->plans();
        QCOMPARE(plans.last().end, 195);
        QCOMPARE(plans.last().layout, FeedBlockType::tiles);
        // Every song after the spotlight is in one section.
        QCOMPARE(plans.first().start, 1);
        for (qsizetype i = 1; i < plans.size(); ++i)
            QCOMPARE(plans.at(i).start, plans.at(i - 1).end);
    }

    void songsMarkedNotInterestedLeaveTheList()
    {
        m_engine->genrePages.insert(QStringLiteral("@0"), songs(QStringLiteral("s"), 7));
        ExplorePageState page;
        page.setStore(m_store);
        page.requestMore();
        settle();
        QCOMPARE(page.list()->count(), 7);
        QCOMPARE(page.sections()->count(), 1);
        m_store->setSongHidden(song(QStringLiteral("s3")));
        QCOMPARE(page.list()->count(), 6);
        QCOMPARE(page.list()->indexOf(song(QStringLiteral("s3"))), -1);
        // Five songs after the hero still fill the mosaic; four do not.
        QCOMPARE(page.sections()->count(), 1);
        m_store->setSongHidden(song(QStringLiteral("s4")));
        QCOMPARE(page.sections()->count(), 0);
    }
};

QTEST_MAIN(ExplorePageStateTest)
#include "explore_page_state_test.moc"
