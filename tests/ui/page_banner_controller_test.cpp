/*
 * Checks when a page change becomes visible while a banner runs over it. Navigation goes in
 * through update(), which either shows the new snapshot at once or starts a banner and holds the
 * snapshot back. setProgress() then stands in for the animation: at the cover end the held
 * snapshot is shown, and at 1 the banner stops. The private look waits for the cover end in the
 * same way when it has a banner of its own. The last test drives the controller from a real store
 * instead of by hand.
 */
#include "app/store/app_store.h"
#include "page_banner_controller.h"
#include "support/store_fixture.h"

#include <QSignalSpy>
#include <QTest>

namespace {

NavSnapshot page(AppPage which)
{
    return NavSnapshot{which, std::nullopt, NavKind::Page};
}

NavSnapshot artist(const QString &id, const QString &name)
{
    return NavSnapshot{AppPage::Explore, ArtistNavEntry{id, name, QColor(0x336699), QStringLiteral("audius")},
                       NavKind::OpenArtist};
}

// The collection is given no source, and the route key still reads "release:audius:" and the id,
// which the tests below compare with.
NavSnapshot release(const QString &id)
{
    Collection collection;
    collection.id = id;
    collection.name = QStringLiteral("Night Drive");
    return NavSnapshot{AppPage::Explore, ReleaseNavEntry{collection}, NavKind::OpenRelease};
}

// The controller after the shell's first build on Explore.
struct Banners {
    PageBannerController controller;
    // Handed to the controller on every show(), so a test can switch it between two navigations.
    // Its initial value is set before the constructor's body makes the first call.
    bool transitions = true;

    explicit Banners(bool privateSession = false) { show(page(AppPage::Explore), privateSession); }

    void show(const NavSnapshot &snapshot, bool privateSession = false)
    {
        // The same origin goes in every time, so a banner that reports none has dropped it on its
        // own account.
        controller.update(snapshot, QPointF(40, 30), std::nullopt, privateSession, transitions);
    }
    // Reads the snapshot without a check, which holds because the constructor has already made the
    // first update.
    QString shown() const { return routeKey(*controller.shownSnapshot()); }
};

} // namespace

// The tests set the progress themselves and need no clock or waiting: each comparison sees the
// state right after the call before it.
class PageBannerControllerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theFirstBuildShowsAtOnce()
    {
        Banners banners;
        QCOMPARE(banners.shown(), QStringLiteral("explore"));
        QVERIFY(!banners.controller.running());
        // A plain page has no artist or release entry, and its key is then the word "none".
        QCOMPARE(banners.controller.shownEntryKey(), QStringLiteral("none"));
    }

    void theShownPageSwitchesAtTheCoverEnd()
    {
        Banners banners;
        QSignalSpy started(&banners.controller, &PageBannerController::bannerStarted);
        banners.show(page(AppPage::Trending));
        QCOMPARE(started.count(), 1);
        QVERIFY(banners.controller.running());
        QCOMPARE(banners.controller.banner()->style, QStringLiteral("vinyl"));
        QCOMPARE(banners.controller.bannerDuration(), 1000);
        QCOMPARE(banners.controller.bannerOrigin(), QPointF(40, 30));

        banners.controller.setProgress(0.2);
        QCOMPARE(banners.shown(), QStringLiteral("explore"));
        // The cover end of a page banner is 0.46, and the value itself counts: 0.459 still shows
        // the old page. At 1000 ms that is 460 ms into the run.
        banners.controller.setProgress(0.459);
        QCOMPARE(banners.shown(), QStringLiteral("explore"));
        banners.controller.setProgress(0.46);
        QCOMPARE(banners.shown(), QStringLiteral("trending"));
        QVERIFY(banners.controller.running());
        banners.controller.setProgress(1);
        QVERIFY(!banners.controller.running());
        QCOMPARE(banners.shown(), QStringLiteral("trending"));
    }

    void theArtistPageShowsAtItsOwnCoverEnd()
    {
        Banners banners;
        QSignalSpy onTop(&banners.controller, &PageBannerController::artistOnTop);
        banners.show(artist(QStringLiteral("a1"), QStringLiteral("Nova")));
        // Sent when the banner starts, before any progress and well before the artist page is
        // shown.
        QCOMPARE(onTop.count(), 1);
        QCOMPARE(onTop.first().at(0).toString(), QStringLiteral("a1"));
        QCOMPARE(banners.controller.banner()->style, QStringLiteral("autograph"));
        QCOMPARE(banners.controller.bannerDuration(), 2450);
        // This banner covers the page earlier in its run than a page banner does, between 0.26 and
        // 0.27. Of 2450 ms that is roughly 640 to 660 ms.
        banners.controller.setProgress(0.26);
        QCOMPARE(banners.shown(), QStringLiteral("explore"));
        banners.controller.setProgress(0.27);
        QCOMPARE(banners.shown(), QStringLiteral("artist:audius:a1"));
        QCOMPARE(banners.controller.shownEntry().name(), QStringLiteral("Nova"));
    }

    void aRestartMidBannerShowsTheSecondTarget()
    {
        Banners banners;
        QSignalSpy started(&banners.controller, &PageBannerController::bannerStarted);
        banners.show(page(AppPage::Trending));
        banners.controller.setProgress(0.3);
        // Comes before the cover end at 0.46, so Trending was never shown and Liked takes its
        // place as the held page.
        banners.show(page(AppPage::Liked));
        QCOMPARE(started.count(), 2);
        QCOMPARE(banners.controller.progress(), 0.0);
        QCOMPARE(banners.controller.banner()->title, QStringLiteral("Liked songs"));
        // The restarted run passes the old banner's progress again without showing its target.
        banners.controller.setProgress(0.3);
        QCOMPARE(banners.shown(), QStringLiteral("explore"));
        banners.controller.setProgress(0.5);
        QCOMPARE(banners.shown(), QStringLiteral("liked"));
        banners.controller.setProgress(1);
        QCOMPARE(banners.shown(), QStringLiteral("liked"));
    }

    void aNavigationWithoutBannerOvertakesARunningOne()
    {
        Banners banners;
        banners.show(page(AppPage::Trending));
        banners.controller.setProgress(0.2);
        banners.show(release(QStringLiteral("r1")));
        // The release shows at once; the banner runs on over it and changes nothing more.
        QCOMPARE(banners.shown(), QStringLiteral("release:audius:r1"));
        QVERIFY(banners.controller.running());
        QCOMPARE(banners.controller.shownKind(), NavKind::OpenRelease);
        // Past 0.46, where Trending would have been shown had the release not cancelled it.
        banners.controller.setProgress(0.8);
        QCOMPARE(banners.shown(), QStringLiteral("release:audius:r1"));
        banners.controller.setProgress(1);
        QVERIFY(!banners.controller.running());
    }

    // Three ways to get no banner: the route stays the same, transitions are off, or the target is
    // a release, which has none even with transitions on.
    void noBannerWithoutTransitionsOrForTheSameRoute()
    {
        Banners banners;
        QSignalSpy started(&banners.controller, &PageBannerController::bannerStarted);
        banners.show(page(AppPage::Explore));
        QCOMPARE(started.count(), 0);

        banners.transitions = false;
        banners.show(page(AppPage::Stats));
        QCOMPARE(started.count(), 0);
        QCOMPARE(banners.shown(), QStringLiteral("stats"));
        QVERIFY(!banners.controller.running());

        banners.transitions = true;
        banners.show(release(QStringLiteral("r2")));
        QCOMPARE(started.count(), 0);
        QCOMPARE(banners.shown(), QStringLiteral("release:audius:r2"));
    }

    void thePrivateLookChangesUnderItsBanner()
    {
        Banners banners;
        QVERIFY(!banners.controller.privateLook());
        // The page stays Explore and only the flag changes, which is enough for a banner of its
        // own.
        banners.show(page(AppPage::Explore), true);
        QVERIFY(banners.controller.running());
        QCOMPARE(banners.controller.banner()->caption, QStringLiteral("SWITCHING ON"));
        // Tells this banner apart from a page banner, which keeps the origin it was given.
        QVERIFY(!banners.controller.bannerOrigin());
        QCOMPARE(banners.controller.bannerDuration(), 1100);
        banners.controller.setProgress(0.4);
        QVERIFY(!banners.controller.privateLook());
        banners.controller.setProgress(0.46);
        QVERIFY(banners.controller.privateLook());
        // Ends the first run, so that switching off starts its own banner instead of meeting one
        // that is still running.
        banners.controller.setProgress(1);

        banners.show(page(AppPage::Explore), false);
        QCOMPARE(banners.controller.banner()->caption, QStringLiteral("SWITCHING OFF"));
        banners.controller.setProgress(0.5);
        QVERIFY(!banners.controller.privateLook());
    }

    void thePrivateLookChangesAtOnceOverAPageBanner()
    {
        Banners banners;
        banners.show(page(AppPage::Library));
        banners.controller.setProgress(0.1);
        // A running page banner is not replaced. The look changes right away, before the cover
        // end, and the title stays that of the page.
        banners.show(page(AppPage::Library), true);
        QVERIFY(banners.controller.privateLook());
        QCOMPARE(banners.controller.banner()->title, QStringLiteral("Your Library"));

        Banners still(true);
        QVERIFY(still.controller.privateLook()); // the first build takes the flag as it is
        still.transitions = false;
        still.show(page(AppPage::Explore), false);
        QVERIFY(!still.controller.privateLook());
        QVERIFY(!still.controller.running());
    }

    // A banner needs all three: no reduced motion, page transitions on, and a mode other than
    // "lite". Each of the last three rows breaks just one of them.
    void followsTheStoreAndItsSettings_data()
    {
        QTest::addColumn<bool>("reduceMotion");
        QTest::addColumn<bool>("pageTransitions");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("banner");
        QTest::newRow("full") << false << true << "full" << true;
        QTest::newRow("balanced") << false << true << "balanced" << true;
        QTest::newRow("lite") << false << true << "lite" << false;
        QTest::newRow("transitions off") << false << false << "full" << false;
        QTest::newRow("reduced motion") << true << true << "full" << false;
    }

    void followsTheStoreAndItsSettings()
    {
        QFETCH(bool, reduceMotion);
        QFETCH(bool, pageTransitions);
        QFETCH(QString, mode);
        QFETCH(bool, banner);
        StoreFixture fixture;
        AppStore &store = fixture.store();
        store.setReduceMotion(reduceMotion);
        store.setPageTransitions(pageTransitions);
        fixture.quality->setMode(mode);
        // Declared after the fixture, so it is gone before the store it follows.
        PageBannerController controller;
        controller.setStore(&store);
        QCOMPARE(controller.shownPage(), store.page());

        store.showPage(AppPage::Trending, std::optional<QPointF>(QPointF(200, 20)));
        QCOMPARE(controller.running(), banner);
        // Both directions in one line: with a banner the old page must still be showing, without
        // one Trending must be there already.
        QCOMPARE(controller.shownPage() == AppPage::Trending, !banner);
        if (banner) {
            QCOMPARE(controller.bannerOrigin(), QPointF(200, 20));
            controller.setProgress(0.5);
            QCOMPARE(controller.shownPage(), AppPage::Trending);
        }
        // Opening the now-playing overlay keeps the route: nothing starts.
        QSignalSpy started(&controller, &PageBannerController::bannerStarted);
        fixture.player->setHasCurrentTrack(true);
        store.openNowPlaying();
        QCOMPARE(started.count(), 0);
    }
};

// No GUI application is needed, since the progress is set by hand and nothing is drawn.
QTEST_GUILESS_MAIN(PageBannerControllerTest)
#include "page_banner_controller_test.moc"
