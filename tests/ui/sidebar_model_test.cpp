/*
 * Checks the sidebar's rows, taps and play actions against a store on fake services. The tests
 * feed collections to the fake Spotify client, change the store through pins, folders, likes or
 * page changes, and then read the model's rows by key, their selection flags, or the songs that
 * reached the fake player. A row's key holds its section as well as its id, so a playlist that is
 * pinned or filed in a folder is found under another key than before. The last two tests put a
 * SidebarPlayState on top of the model and hold its track request open with a gate, to look at the
 * time between a tap and its result.
 */
#include "sidebar_model.h"
#include "sidebar_play_state.h"
#include "support/records/test_records.h"

#include "app/store/app_store.h"
#include "spotify/auth/spotify_account.h"
#include "support/store_fixture.h"

#include <QCoroTask>
#include <QSignalSpy>
#include <QTest>

#include <boost/json/serialize.hpp>

namespace {

Track song(const QString &id)
{
    return testSong(id, {.artist = QStringLiteral("Nova"), .source = QStringLiteral("spotify")});
}

Collection playlist(const QString &id, qint64 tracks = 2)
{
    return testPlaylist(id, {.tracks = tracks});
}

Collection album(const QString &id)
{
    // Starts from a playlist with the default two tracks; the flag and the artist are what turn it
    // into an album here.
    Collection c = playlist(id);
    c.isAlbum = true;
    c.artist = QStringLiteral("Nova");
    return c;
}

QStringList keysOf(const SidebarModel &model)
{
    // Keeps the model's order, so comparing the result checks where a row stands as well as
    // whether it exists.
    QStringList keys;
    for (const SidebarEntry &entry : model.entries())
        keys.append(entry.key);
    return keys;
}

} // namespace

// The sidebar's model over a store on fake services, with a linked Spotify account.
class SidebarModelTest : public QObject
{
    Q_OBJECT

private:
    static FakeSpotifyClient &client(StoreFixture &fixture)
    {
        // The result is dropped, but the call has to come first: it has the store provide its
        // client before the fixture's pointer to the fake is dereferenced.
        fixture.store().spotifyClient();
        return *fixture.spotifyClient;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Both Spotify base addresses point at the local machine before the first fixture is
        // built, so that no test depends on the real service.
        qputenv("TALLOWEN_SPOTIFY_API_URL", "http://127.0.0.1:9");
        qputenv("TALLOWEN_SPOTIFY_ACCOUNTS_URL", "http://127.0.0.1:9");
    }

    void followsTheLinkAndTheLibrary()
    {
        StoreFixture fixture;
        SidebarModel model;
        model.setStore(&fixture.store());
        QCOMPARE(keysOf(model), (QStringList{QStringLiteral("liked"), QStringLiteral("recent"), QStringLiteral("connect")}));

        QVERIFY(fixture.linkSpotify());
        // Empty lists with the last argument true stand for a library still loading, which gives
        // placeholder rows. The next call passes false and real rows take their place.
        client(fixture).setCollections({}, {}, true);
        QCOMPARE(model.count(), 8); // two tiles, two buttons, four placeholders

        // The album gets no row of its own here; it is reached through the library until it is
        // pinned below.
        client(fixture).setCollections({playlist(QStringLiteral("p1")), playlist(QStringLiteral("p2"))},
                                       {album(QStringLiteral("a1"))}, false);
        QCOMPARE(keysOf(model), (QStringList{QStringLiteral("liked"), QStringLiteral("recent"), QStringLiteral("library"),
                                             QStringLiteral("newPlaylist"), QStringLiteral("list/playlist/p1"),
                                             QStringLiteral("list/playlist/p2")}));

        // A pin moves the row: the delegate stays, nothing is reset.
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy moves(&model, &QAbstractItemModel::rowsMoved);
        QSignalSpy removals(&model, &QAbstractItemModel::rowsRemoved);
        // Two different changes: a1 gains a row it did not have, while p2 leaves the list section
        // for the pinned one. Although a1 is pinned first, p2 is expected above it.
        fixture.store().togglePin(QStringLiteral("a1"));
        fixture.store().togglePin(QStringLiteral("p2"));
        QCOMPARE(keysOf(model), (QStringList{QStringLiteral("liked"), QStringLiteral("recent"), QStringLiteral("library"),
                                             QStringLiteral("newPlaylist"), QStringLiteral("pinned/playlist/p2"),
                                             QStringLiteral("pinned/album/a1"), QStringLiteral("list/playlist/p1")}));
        QCOMPARE(resets.count(), 0);

        // Unlinking takes the pinned rows away together with the rest of the library, and the
        // connect prompt returns.
        fixture.spotifyAccount->disconnect();
        QCOMPARE(keysOf(model), (QStringList{QStringLiteral("liked"), QStringLiteral("recent"), QStringLiteral("connect")}));
    }

    void tapsGoToTheirPages()
    {
        StoreFixture fixture;
        SidebarModel model;
        model.setStore(&fixture.store());
        AppStore &store = fixture.store();

        model.tap(QStringLiteral("connect"), QVariant());
        QCOMPARE(store.page(), AppPage::Settings);
        // The second argument carries the point of the tap, which the store hands on as the origin
        // of the page transition. The other taps pass an empty QVariant, for a tap without a
        // point.
        model.tap(QStringLiteral("liked"), QVariant(QPointF(30, 40)));
        QCOMPARE(store.page(), AppPage::Liked);
        QCOMPARE(store.transitionOrigin(), std::optional<QPointF>(QPointF(30, 40)));
        QVERIFY(model.entry(QStringLiteral("liked"))->selected);
        model.tap(QStringLiteral("recent"), QVariant());
        QCOMPARE(store.page(), AppPage::Recent);

        QVERIFY(fixture.linkSpotify());
        client(fixture).setCollections({playlist(QStringLiteral("p1"))}, {}, false);
        // A playlist opens on top of the current page instead of replacing it, hence a depth of 1.
        // Its row is selected from the release page on top.
        model.tap(QStringLiteral("list/playlist/p1"), QVariant());
        QCOMPARE(store.navDepth(), 1);
        QCOMPARE(store.topEntry().key(), QStringLiteral("release:spotify:p1"));
        QVERIFY(model.entry(QStringLiteral("list/playlist/p1"))->selected);

        // This tap is answered with a signal, so the spy has to be in place before it.
        QSignalSpy newPlaylist(&model, &SidebarModel::newPlaylistRequested);
        model.tap(QStringLiteral("newPlaylist"), QVariant());
        QCOMPARE(newPlaylist.count(), 1);
    }

    void aFolderTapSwitchesFoldersWhileLibraryIsShown()
    {
        StoreFixture fixture;
        AppStore &store = fixture.store();
        QVERIFY(fixture.linkSpotify());
        client(fixture).setCollections({playlist(QStringLiteral("p1")), playlist(QStringLiteral("p2"))}, {}, false);
        // The folders are filled before the model gets its store, so setStore() has to pick up
        // what is already there and not just later changes.
        store.moveToFolder(QStringLiteral("p1"), std::optional<QString>(QStringLiteral("Gym")));
        store.moveToFolder(QStringLiteral("p2"), std::optional<QString>(QStringLiteral("Focus")));
        SidebarModel model;
        model.setStore(&store);

        model.tap(QStringLiteral("folder/Gym"), QVariant());
        QCOMPARE(store.page(), AppPage::Library);
        QCOMPARE(store.openFolder(), std::optional<QString>(QStringLiteral("Gym")));
        QVERIFY(model.entry(QStringLiteral("folder/Gym"))->selected);

        // The page stays Library from here to the next tap, so the notification has to come from
        // the change of folder alone.
        QSignalSpy notified(&store, &AppStore::changed);
        model.tap(QStringLiteral("folder/Focus"), QVariant());
        QCOMPARE(store.page(), AppPage::Library);
        QCOMPARE(store.openFolder(), std::optional<QString>(QStringLiteral("Focus")));
        QVERIFY(notified.count() >= 1);
        QVERIFY(model.entry(QStringLiteral("folder/Focus"))->selected);
        QVERIFY(!model.entry(QStringLiteral("folder/Gym"))->selected);
        // With a folder open the folder's row is the selected one, although the page itself is
        // Library.
        QVERIFY(!model.entry(QStringLiteral("library"))->selected);

        // From a release page on top of Your Library, the folder tap comes back to the folder.
        model.tap(QStringLiteral("folder/Gym"), QVariant());
        // Puts a release page above the library, so the next tap has to remove that page even
        // though Gym is still the open folder.
        store.openRelease(playlist(QStringLiteral("p1")));
        model.tap(QStringLiteral("folder/Gym"), QVariant());
        QCOMPARE(store.navDepth(), 0);
        QCOMPARE(store.openFolder(), std::optional<QString>(QStringLiteral("Gym")));

        // Your Library shows the whole library again.
        model.tap(QStringLiteral("library"), QVariant());
        // No value means that no folder is open, which is different from a folder with an empty
        // name.
        QCOMPARE(store.openFolder(), std::nullopt);
        QVERIFY(model.entry(QStringLiteral("library"))->selected);
    }

    void playActionsPlayTheirListsFromTheFirstSong()
    {
        StoreFixture fixture;
        AppStore &store = fixture.store();
        QVERIFY(fixture.linkSpotify());
        FakeSpotifyClient &spotify = client(fixture);
        spotify.setCollections({playlist(QStringLiteral("p1")), playlist(QStringLiteral("p2")), playlist(QStringLiteral("p3"))},
                               {album(QStringLiteral("a1"))}, false);
        spotify.tracks[QStringLiteral("p2")] = {song(QStringLiteral("s2")), song(QStringLiteral("s3"))};
        spotify.tracks[QStringLiteral("p3")] = {song(QStringLiteral("s4"))};
        spotify.tracks[QStringLiteral("a1")] = {song(QStringLiteral("s5"))};
        // p1 has no songs listed and its request fails, so the folder below begins with a playlist
        // that cannot be played.
        spotify.failingTracks.insert(QStringLiteral("p1"));
        store.togglePin(QStringLiteral("a1"));
        store.moveToFolder(QStringLiteral("p1"), std::optional<QString>(QStringLiteral("Mixed")));
        store.moveToFolder(QStringLiteral("p2"), std::optional<QString>(QStringLiteral("Mixed")));
        store.moveToFolder(QStringLiteral("p3"), std::optional<QString>(QStringLiteral("Mixed")));
        store.createFolder(QStringLiteral("Empty"));
        // A single liked song also covers the singular form of the subtitle.
        store.toggleLike(song(QStringLiteral("s1")));
        SidebarModel model;
        model.setStore(&store);
        QCOMPARE(model.entry(QStringLiteral("liked"))->subtitle, QStringLiteral("1 song"));

        // Waits until the whole play action has finished, so the checks after it need no waiting
        // of their own. The entry is dereferenced unchecked: the key must name an existing row.
        auto play = [&](const QString &key) { QCoro::waitFor(SidebarModel::playEntry(&store, *model.entry(key))); };

        play(QStringLiteral("liked"));
        QCOMPARE(fixture.player->plays.size(), 1);
        QCOMPARE(fixture.player->plays.last().id, QStringLiteral("s1"));
        QCOMPARE(fixture.player->lastIndex, std::optional<int>(0));

        // The folder: p1 fails (counts as empty), p2 plays, p3 is never fetched.
        spotify.trackRequests.clear();
        play(QStringLiteral("folder/Mixed"));
        QCOMPARE(spotify.trackRequests, (QStringList{QStringLiteral("p1"), QStringLiteral("p2")}));
        QCOMPARE(fixture.player->plays.last().id, QStringLiteral("s2"));
        // Just s2 and s3 from p2. The folder plays its first playlist that has songs; it does not
        // join them all.
        QCOMPARE(fixture.player->queue().size(), 2);

        play(QStringLiteral("pinned/album/a1"));
        QCOMPARE(fixture.player->plays.last().id, QStringLiteral("s5"));

        // Nothing to play: nothing happens.
        const qsizetype before = fixture.player->plays.size();
        // Both calls run to their end, so an unchanged count means nothing was played, not that a
        // play is still under way.
        play(QStringLiteral("folder/Empty"));
        play(QStringLiteral("recent"));
        QCOMPARE(fixture.player->plays.size(), before);
    }

    void thePlayButtonIgnoresASecondTapAndRecoversAfterAFailure()
    {
        StoreFixture fixture;
        AppStore &store = fixture.store();
        QVERIFY(fixture.linkSpotify());
        FakeSpotifyClient &spotify = client(fixture);
        spotify.setCollections({playlist(QStringLiteral("p1"))}, {}, false);
        spotify.tracks[QStringLiteral("p1")] = {song(QStringLiteral("s1"))};
        SidebarModel model;
        model.setStore(&store);

        SidebarPlayState button;
        button.setModel(&model);
        // The button finds its row in the model through this key, so it needs both before the
        // first tap.
        button.setEntryKey(QStringLiteral("list/playlist/p1"));

        // Holds the track request open until it is settled, which keeps the button busy long
        // enough for a second tap.
        spotify.trackGate = std::make_shared<PendingResult<bool>>();
        button.tap();
        QVERIFY(button.busy());
        button.tap();
        QCOMPARE(spotify.trackRequests.size(), 1);
        spotify.trackGate->settle(true);
        // The play goes on as a coroutine once the gate settles, so the end of the busy state is
        // waited for, not expected at once.
        QTRY_VERIFY(!button.busy());
        QCOMPARE(fixture.player->plays.size(), 1);

        // A new gate, because the first one has already been settled and the next request must be
        // held open again.
        spotify.trackGate = std::make_shared<PendingResult<bool>>();
        spotify.failingTracks.insert(QStringLiteral("p1"));
        button.tap();
        QVERIFY(button.busy());
        spotify.trackGate->settle(true);
        QTRY_VERIFY(!button.busy());
        // Still the one play from before: a failed request ends the busy state without starting a
        // song.
        QCOMPARE(fixture.player->plays.size(), 1);

        // Ready again: the next tap plays.
        spotify.trackGate.reset();
        spotify.failingTracks.clear();
        button.tap();
        QTRY_VERIFY(!button.busy());
        QCOMPARE(fixture.player->plays.size(), 2);
    }

    void aButtonGoneDuringItsPlayIsLeftAlone()
    {
        StoreFixture fixture;
        AppStore &store = fixture.store();
        QVERIFY(fixture.linkSpotify());
        FakeSpotifyClient &spotify = client(fixture);
        spotify.setCollections({playlist(QStringLiteral("p1"))}, {}, false);
        spotify.tracks[QStringLiteral("p1")] = {song(QStringLiteral("s1"))};
        SidebarModel model;
        model.setStore(&store);
        // Keeps the request open beyond the inner block, so the button is destroyed while its play
        // is still running.
        spotify.trackGate = std::make_shared<PendingResult<bool>>();
        {
            SidebarPlayState button;
            button.setModel(&model);
            button.setEntryKey(QStringLiteral("list/playlist/p1"));
            button.tap();
        }
        // The play is not cancelled with its button: the song still starts, and whatever follows
        // must not touch the destroyed button.
        spotify.trackGate->settle(true);
        QCOMPARE(fixture.player->plays.size(), 1);
    }
};

QTEST_GUILESS_MAIN(SidebarModelTest)
#include "sidebar_model_test.moc"
