/*
 * Drives a store through its own methods and through the fixture's fake player, Spotify client,
 * session and sync, then checks its state, the calls that reached the fakes and how often it
 * notified. Navigation, recorded listens, the mix, the charts filter, the followed artists' feed
 * and lyrics are covered this way. The counts of notifications are exact, so a needless one fails
 * a test as a missing one does. Two tests use the real clients against local fake servers and wait
 * in the event loop, while delays inside the store run on the fixture's manual clock.
 */
#include "app/store/following_store.h"
#include "services/stats/listen_history.h"
#include "support/records/test_records.h"

#include "account/security/security_state.h"
#include "services/charts/charts_service.h"
#include "services/lyrics/lyrics_service.h"
#include "support/fakes/audius/fake_audius.h"
#include "support/fakes/lrclib/fake_lrclib.h"
#include "support/store_fixture.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// The id serves as the name too, since the navigation tests tell releases apart by id alone.
Collection album(const QString &id)
{
    return testAlbum(id, {.name = id});
}

// All these songs share one artist; tests in which the artist matters set it afterwards.
Track song(const QString &id)
{
    return testSong(id, {.artist = QStringLiteral("Artist")});
}

// Stands for the point a page change starts from. It is an optional so that it can be compared
// directly with transitionOrigin().
const std::optional<QPointF> Here = QPointF(10, 20);

} // namespace

// fixture.engine may still be null, as the mix engine is made when the store first needs it. Hence
// the checks that accept either no engine or one without refreshes.
class AppStoreTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showPageOfTheCurrentPageOnlyClosesNowPlaying()
    {
        StoreFixture fixture;
        AppStore &store = fixture.store();
        QSignalSpy changed(&store, &AppStore::changed);
        store.showPage(AppPage::Explore);
        QCOMPARE(changed.count(), 0);

        // Without a current song the overlay would not open, and there would be nothing for
        // showPage to close.
        fixture.player->setHasCurrentTrack(true);
        store.openNowPlaying();
        QVERIFY(store.nowPlayingOpen());
        store.showPage(AppPage::Explore, Here);
        QVERIFY(!store.nowPlayingOpen());
        QCOMPARE(changed.count(), 2); // the overlay's closing is seen
        // The page did not change, so there is no transition and the point passed in is not kept.
        QCOMPARE(store.transitionOrigin(), std::nullopt);

        store.showPage(AppPage::Liked, Here);
        QCOMPARE(store.page(), AppPage::Liked);
        QCOMPARE(store.transitionOrigin(), Here);
        QCOMPARE(changed.count(), 3);
    }

    // An entry is compared with the top of the stack by its key, made of kind, source and id. The
    // name and colour are not part of it, so "A again" adds nothing, while the same id from
    // spotify does.
    void openingTheSamePageTwiceInARowPushesOnce()
    {
        StoreFixture fixture;
        AppStore &store = fixture.store();
        store.openArtist("a", QColor(Qt::red), Here, "A", "audius");
        store.openArtist("a", std::nullopt, std::nullopt, "A again", "audius");
        QCOMPARE(store.navDepth(), 1);
        store.openArtist("a", std::nullopt, std::nullopt, "A on Spotify", "spotify"); // another key
        QCOMPARE(store.navDepth(), 2);
        store.openRelease(album("b"));
        store.openRelease(album("b"));
        QCOMPARE(store.navKind(), NavKind::OpenRelease);
        // The same artist lies deeper in the stack, but the release is on top, so this is pushed
        // again: two artists, one release and this one make 4.
        store.openArtist("a", std::nullopt, std::nullopt, "A", "audius");
        QCOMPARE(store.navDepth(), 4);
        QCOMPARE(store.navKind(), NavKind::OpenArtist);
        QCOMPARE(store.topEntry().key(), QStringLiteral("artist:audius:a"));

        QSignalSpy changed(&store, &AppStore::changed);
        // An empty id names no artist, so the call is dropped without a notification.
        store.openArtist("", std::nullopt, std::nullopt, "Nobody", "audius");
        QCOMPARE(store.navDepth(), 4);
        QCOMPARE(changed.count(), 0);
    }

    // The stack holds the artist with the release above it, and the overlay lies over both. Three
    // calls undo them from the top down, and a fourth finds nothing left and returns false.
    void goBackClosesTheOverlayFirstThenPops()
    {
        StoreFixture fixture;
        AppStore &store = fixture.store();
        store.openArtist("a", QColor(Qt::blue), std::nullopt, "A", "audius");
        store.openRelease(album("r"));
        fixture.player->setHasCurrentTrack(true);
        store.openNowPlaying();

        QVERIFY(store.goBack(Here));
        QVERIFY(!store.nowPlayingOpen());
        QCOMPARE(store.navDepth(), 2);
        QVERIFY(store.goBack(Here));
        QCOMPARE(store.navKind(), NavKind::BackFromRelease);
        // The colour belongs to the entry just popped. The release had none; the artist popped
        // next gives back its blue.
        QCOMPARE(store.backColour(), std::nullopt);
        QVERIFY(store.goBack());
        QCOMPARE(store.navKind(), NavKind::BackFromArtist);
        QCOMPARE(store.backColour(), std::optional<QColor>(QColor(Qt::blue)));
        QSignalSpy changed(&store, &AppStore::changed);
        QVERIFY(!store.goBack());
        QCOMPARE(changed.count(), 0);
    }

    void nowPlayingOpensOnlyWithASong()
    {
        StoreFixture fixture;
        AppStore &store = fixture.store();
        QSignalSpy changed(&store, &AppStore::changed);
        store.openNowPlaying();
        QVERIFY(!store.nowPlayingOpen());
        fixture.player->setHasCurrentTrack(true);
        store.openNowPlaying();
        store.openNowPlaying();
        store.closeNowPlaying();
        store.closeNowPlaying();
        // Of the five calls two count, the opening with a song and the first closing. Opening
        // without a song, opening twice and closing twice are silent.
        QCOMPARE(changed.count(), 2);
    }

    void leavingExploreClearsTheQuery()
    {
        StoreFixture fixture;
        AppStore &store = fixture.store();
        fixture.player->setHasCurrentTrack(true);
        store.openNowPlaying();
        store.runSearch("calm");
        QVERIFY(store.nowPlayingOpen()); // a search keeps the overlay
        store.showPage(AppPage::Trending);
        QCOMPARE(store.query(), QString());
        store.showPage(AppPage::Explore);
        QCOMPARE(store.query(), QString());
        // The artist page lies over Explore without leaving it, so showing Explore again empties
        // the stack but keeps the search. Going to Trending above did leave it and cleared the
        // query.
        store.runSearch("calm");
        store.openArtist("a", std::nullopt, std::nullopt, "A", "audius");
        store.showPage(AppPage::Explore);
        QCOMPARE(store.navDepth(), 0);
        QCOMPARE(store.query(), QStringLiteral("calm"));
    }

    void listensAreRecordedOutsideAPrivateSession()
    {
        StoreFixture fixture;
        AppStore &store = fixture.store();
        QSignalSpy changed(&store, &AppStore::changed);
        const QDateTime at = QDateTime::fromMSecsSinceEpoch(1'767'000'000'000);
        store.setPrivateSession(true);
        // Switching the session may notify by itself, so the count starts anew before the listen
        // is reported.
        changed.clear();
        fixture.player->reportListen(song("1"), 60'000, true, at);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(store.listenHistory().events().size(), 0);
        QCOMPARE(store.listenHistory().listensSinceMixRefresh(), 0);

        store.setPrivateSession(false);
        changed.clear();
        // Four listens are one short of the five that refresh the mix, so each notifies but the
        // engine stays idle.
        for (int i = 0; i < 4; ++i)
            fixture.player->reportListen(song(QString::number(i)), 60'000, true, at.addSecs(i * 300));
        QCOMPARE(changed.count(), 4);
        QVERIFY(!fixture.engine || fixture.engine->refreshes == 0);
        fixture.player->reportListen(song("5"), 60'000, true, at.addSecs(5 * 300));
        QVERIFY(fixture.engine);
        QCOMPARE(fixture.engine->refreshes, 1);
        fixture.player->reportListen(song("6"), 60'000, true, at.addSecs(6 * 300));
        // The count is now 6 and still at or above five, so every further listen asks again. After
        // the reset the next listen makes it 1, and no refresh follows.
        QCOMPARE(fixture.engine->refreshes, 2); // until the rebuild resets the count
        store.listenHistory().resetListensSinceMixRefresh();
        fixture.player->reportListen(song("7"), 60'000, true, at.addSecs(7 * 300));
        QCOMPARE(fixture.engine->refreshes, 2);

        const QList<Track> recent = store.recentUniqueTracks();
        // The ids are 0 to 3 and 5 to 7, newest first; the listen of the private session is not
        // among them.
        QCOMPARE(recent.size(), 7);
        QCOMPARE(recent.constFirst().id, QStringLiteral("7"));
    }

    // Both heard songs are by the same artist, so the test shows that a recent listen holds back
    // the song and not its artist: two days ago is recent, four days ago is not. A hidden song, in
    // contrast, holds back other songs of its artist.
    void trendingHoldsBackRecentSongsAndDislikedArtists()
    {
        StoreFixture fixture;
        AppStore &store = fixture.store();
        const QDateTime now = QDateTime::fromMSecsSinceEpoch(fixture.clock.nowMs());
        Track recent = song("recent");
        recent.artist = QStringLiteral("Liked Band");
        Track older = song("older");
        older.artist = QStringLiteral("Liked Band");
        fixture.player->reportListen(recent, 60'000, true, now.addDays(-2));
        fixture.player->reportListen(older, 60'000, true, now.addDays(-4));
        Track unwanted = song("unwanted");
        unwanted.artist = QStringLiteral("Loud Act feat. Someone");
        store.setSongHidden(unwanted);

        QCOMPARE(store.chartsService(), &fixture.app().charts());
        QVERIFY(fixture.app().charts().exclusionFilter());
        // Called in two steps: the first call gives the predicate, the second judges a song. It is
        // fetched after the listens and the hidden song are in place.
        const auto heldBack = fixture.app().charts().exclusionFilter()();
        QVERIFY(heldBack(recent));
        QVERIFY(!heldBack(older));
        Track otherByUnwanted = song("other");
        otherByUnwanted.artist = QStringLiteral("Loud Act");
        // The hidden song names "Loud Act feat. Someone", so the guest is left out when artists
        // are matched.
        QVERIFY(heldBack(otherByUnwanted));
        Track stranger = song("stranger");
        stranger.artist = QStringLiteral("Somebody New");
        QVERIFY(!heldBack(stranger));
    }

    // The second argument says whether the library is complete. The incomplete one starts no mix,
    // the first complete one does, and a later one only updates the liked songs. Each of the three
    // still notifies.
    void spotifyLibraryReadyStartsTheMixOnce()
    {
        StoreFixture fixture;
        AppStore &store = fixture.store();
        QSignalSpy changed(&store, &AppStore::changed);
        fixture.spotifyClient->setLibrary({song("s1")}, false);
        QVERIFY(!fixture.engine || fixture.engine->refreshes == 0);
        fixture.spotifyClient->setLibrary({song("s1")}, true);
        QVERIFY(fixture.engine);
        QCOMPARE(fixture.engine->refreshes, 1);
        fixture.spotifyClient->setLibrary({song("s1"), song("s2")}, true);
        QCOMPARE(fixture.engine->refreshes, 1);
        QCOMPARE(changed.count(), 3);
        QCOMPARE(store.allLikedTracks().size(), 2);
    }

    void startChecksRefreshTheMixAndTheFeedAfter8Seconds()
    {
        StoreFixture fixture;
        AppStore &store = fixture.store();
        store.followingStore().replaceAll({FollowedArtist{"u1", "One", "", "audius"}});
        QVERIFY(fixture.engine);
        // One millisecond before the 8 seconds are over nothing may have started; the next step
        // completes them.
        fixture.clock.advance(7999);
        QCOMPARE(fixture.engine->refreshes, 0);
        fixture.clock.advance(1);
        QCOMPARE(fixture.engine->refreshes, 1); // an empty mix
        QVERIFY(store.followingStore().feedAt().has_value());
    }

    void everyChangeReachesTheLibrarySync()
    {
        StoreFixture fixture;
        AppStore &store = fixture.store();
        QVERIFY(fixture.sync && fixture.session);
        store.togglePin("p1");
        store.followingStore().follow(FollowedArtist{"u1", "One", "", "audius"});
        QCOMPARE(fixture.sync->localChanges, 1 + 3); // the pin; follow, refreshing, refreshed

        fixture.session->setSignedIn(true);
        // Signing in again while signed in is no change and starts no second sync. Signing out and
        // in does.
        fixture.session->setSignedIn(true);
        QCOMPARE(fixture.sync->syncs, 1);
        fixture.session->setSignedIn(false);
        fixture.session->setSignedIn(true);
        QCOMPARE(fixture.sync->syncs, 2);
    }

    // The store's own Audius client feeds the followed artists' releases; when every request for
    // the artist fails, the feed keeps what it had.
    void audiusReleasesComeThroughTheSharedClient()
    {
        FakeAudius audius;
        // The fake's address has to be in the environment before reload() builds the store whose
        // client will use it.
        audius.exportEnvironment();
        StoreFixture fixture;
        fixture.fakeAudius = false;
        fixture.clock.setNow(QDateTime(QDate(2026, 12, 15), QTime(12, 0)).toMSecsSinceEpoch());
        FollowingStore &following = fixture.reload().followingStore();
        following.follow(FollowedArtist{"nV3kq", "Lumen Tide", "", "audius"});
        QTRY_VERIFY(!following.refreshing());
        QStringList ids;
        for (const FeedItem &item : following.feed())
            ids.append(item.entryId());
        // Stops here with the ids in the message if the feed is too short for the comparison of
        // its first two entries.
        QVERIFY2(ids.size() >= 2, qPrintable(ids.join(' ')));
        QCOMPARE(ids.mid(0, 2), (QStringList{"r:PlN2y", "r:AlB1x"}));
        QVERIFY(!ids.contains("t:D7KyD")); // the album's title song shows once, as the album

        // All three kinds must fail, since the old feed is kept when no request for the artist
        // succeeds.
        for (const char *kind : {"albums", "playlists", "tracks"})
            audius.server().route("GET", QStringLiteral("/v1/users/nV3kq/") + QLatin1String(kind), FakeServer::Response::json("{}", 500));
        const QDateTime before = *following.feedAt();
        // Moves the clock so that a feed time wrongly renewed by the failed refresh would differ
        // from `before`.
        fixture.clock.advance(60'000);
        following.refreshFeed(true);
        QTRY_VERIFY(!following.refreshing());
        // Shows that the second refresh did ask the server, so the unchanged feed is not the
        // result of no attempt.
        QVERIFY(audius.server().requestCount("/v1/users/nV3kq/tracks") >= 2);
        QStringList after;
        for (const FeedItem &item : following.feed())
            after.append(item.entryId());
        QCOMPARE(after, ids);
        QCOMPARE(*following.feedAt(), before);
    }

    // A new song asks for its lyrics once, so the overlay finds them ready.
    void aSongChangeFetchesItsLyricsOnce()
    {
        FakeLrclib lrclib;
        lrclib.exportEnvironment();
        lrclib.addRecord(FakeLrclib::record("Harbour Lights", "Lumen Tide", 200, "[00:01.00]Hello", "Hello"));
        StoreFixture fixture;
        AppStore &store = fixture.reload();
        Track track;
        track.id = "D7KyD";
        track.title = "Harbour Lights";
        track.artist = "Lumen Tide";
        track.duration = 200;
        // Title, artist and the length of 200 s match the record on the fake server, so the lyrics
        // are found.
        fixture.player->setCurrentTrack(track);
        QTRY_VERIFY(store.lyricsService().hasCachedLyrics(track));
        const int requests = lrclib.server().requestCount();
        QVERIFY(requests >= 1);
        fixture.player->setCurrentTrack(track); // the same song again: no new request
        // Checked at once, before an answer could arrive: a request just started would show as
        // pending here, though the server might not have counted it yet.
        QVERIFY(!store.lyricsService().isPending(track));
        QCOMPARE(lrclib.server().requestCount(), requests);
        QCOMPARE(fixture.app().lyrics().folder(), fixture.folder.file("lyrics"));
    }

    void servicesAreMadeOnceOnFirstUse()
    {
        StoreFixture fixture;
        AppStore &store = fixture.store();
        // Comparing addresses shows that both calls return the same object and not an equal one.
        QCOMPARE(&store.updateService(), &store.updateService());
        QCOMPARE(&store.metadataService(), &store.metadataService());
        QVERIFY(store.chartsService());
        QCOMPARE(store.chartsService(), store.chartsService());
        QCOMPARE(&store.listenHistory(), &store.listenHistory());
        QCOMPARE(store.spotifyClient(), static_cast<SpotifyClientInterface *>(fixture.spotifyClient));
    }

    void lockChangesAreStoreChanges()
    {
        StoreFixture fixture;
        AppStore &store = fixture.store();
        QSignalSpy changed(&store, &AppStore::changed);
        SecurityStateInterface &security = store.securityState();
        QCOMPARE(&store.securityState(), &security); // made once
        // Emitted by hand in place of a real lock, so just the link from the security state to the
        // store is tested.
        Q_EMIT security.changed();
        QCOMPARE(changed.count(), 1);
    }
};

// QColor and QPointF are plain values here, so the tests run without a GUI application.
QTEST_GUILESS_MAIN(AppStoreTest)
#include "app_store_test.moc"
