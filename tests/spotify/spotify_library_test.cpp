/*
 * Checks how SpotifyClient loads, caches and updates the user's library against a fake Web API. A
 * LibraryRig keeps linking and client creation as separate steps, because the client loads at once
 * when it is made while linked and otherwise when the link comes up. Tests set the fake's data
 * first, then link, make the client and wait with loaded(). Some hold requests back to look at a
 * load halfway, and the seen list records what each change notification showed. The rig's
 * destructor releases held requests and lets the load end before the client goes.
 */
#include "spotify/api/spotify_limit_error.h"
#include "spotify/library/spotify_client.h"
#include "support/fakes/spotify/linked_spotify_rig.h"
#include "support/task_probe.h"

#include <QTest>

#include <limits>
#include <memory>

namespace {

// Gives a void task a result, so that run() and its probe can handle it like the tasks that return
// something. An error thrown by the inner task passes through co_await, so true means that it
// ended without one.
QCoro::Task<bool> finished(QCoro::Task<void> task)
{
    co_await std::move(task);
    co_return true;
}

// A snapshot of the client at one notification. The equality operator is what QCOMPARE needs to
// compare lists of these.
struct Seen {
    qsizetype liked;
    LibraryStatus status;
    friend bool operator==(const Seen &a, const Seen &b) { return a.liked == b.liked && a.status == b.status; }
};

// Qt Test finds this overload through the type's namespace and prints a value with it when a
// comparison fails. It frees the text with delete[], which is why qstrdup makes the copy.
char *toString(const Seen &seen)
{
    return qstrdup(QStringLiteral("(%1, %2)").arg(seen.liked).arg(libraryStatusText(seen.status)).toUtf8().constData());
}

// link() and makeClient() may be called in either order, which lets a test choose whether the
// client finds the account linked or sees it come up later.
struct LibraryRig : LinkedSpotifyRig {
    std::unique_ptr<SpotifyClient> client;
    QList<Seen> seen;

    ~LibraryRig() { settle(); }

    // Makes the client and records what every notification shows.
    void makeClient()
    {
        client = std::make_unique<SpotifyClient>(*account, clock);
        // The connection is made after the constructor has run, so a notification sent from there
        // is not recorded. With the client as context object, the connection ends together with
        // it.
        QObject::connect(client.get(), &SpotifyClient::changed, client.get(),
                         [this] { seen.append({client->likedTracks().size(), client->status()}); });
    }

    // Waits for the end of a load and then asks whether it went well. A load that fails therefore
    // gives false at once and not after the timeout. A load must be running already: a client that
    // is still idle also gives false.
    bool loaded(int timeoutMs = 20000)
    {
        return waitUntil([this] { return client->status() != LibraryStatus::loading; }, timeoutMs)
            && client->status() == LibraryStatus::ready;
    }

    // No request may outlive the rig's clock.
    void settle()
    {
        // A held request would keep the status at loading and make the wait below run into its
        // timeout, so the release comes first.
        api.releaseHeld();
        // The client is null when a test stopped before makeClient(), for instance because linking
        // failed.
        if (client && !waitUntil([this] { return client->status() != LibraryStatus::loading; }))
            qWarning("The library load did not end");
        QTest::qWait(20);
        client.reset();
    }

    // Waits for the task with the event loop running. On a timeout it warns and returns the
    // unfinished probe, so tests check done, error or value afterwards.
    template<typename T>
    std::shared_ptr<TaskProbe<T>> run(QCoro::Task<T> task)
    {
        auto probe = startProbe(std::move(task));
        if (!waitUntil([&] { return probe->done; }))
            qWarning("The task did not end");
        return probe;
    }

    // Refused requests are listed too, so the result shows every page size tried, in order.
    QStringList limitsAsked(const QString &path) const
    {
        QStringList limits;
        for (const FakeSpotifyWebApi::Request &request : api.requestsTo(path))
            limits.append(request.queryItem(QStringLiteral("limit")));
        return limits;
    }
};

// Sets just the fields the ownership and lookup tests need. The name is left unset and the count
// is not filled in.
Collection playlist(const QString &id, const QString &ownerId, bool collaborative = false)
{
    Collection collection;
    collection.id = id;
    collection.source = QStringLiteral("spotify");
    collection.ownerId = ownerId;
    collection.collaborative = collaborative;
    return collection;
}

} // namespace

class SpotifyLibraryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void statusTexts()
    {
        QCOMPARE(libraryStatusText(LibraryStatus::idle), QStringLiteral("LibraryStatus.idle"));
        QCOMPARE(libraryStatusText(LibraryStatus::loading), QStringLiteral("LibraryStatus.loading"));
        QCOMPARE(libraryStatusText(LibraryStatus::ready), QStringLiteral("LibraryStatus.ready"));
        QCOMPARE(libraryStatusText(LibraryStatus::error), QStringLiteral("LibraryStatus.error"));
    }

    // The service reports 10050 saved songs and the client keeps the first 10000: 200 requests of
    // 50 songs, with track9999 as the last. likedTotal() still gives the full number, so it can't
    // be taken from the list's size.
    void savedSongsStopAtTheLimitWithTheFullTotal()
    {
        LibraryRig rig;
        rig.api.setSavedTrackCount(10050);
        rig.api.generatePlaylists(120, 5);
        rig.api.setSavedAlbumCount(60);
        QVERIFY(rig.link());
        rig.makeClient(); // made while linked: loads at once
        // Holds without a wait in between, since the constructor starts the load itself when the
        // account is linked.
        QCOMPARE(rig.client->status(), LibraryStatus::loading);
        QVERIFY(rig.loaded());

        const QList<Track> &liked = rig.client->likedTracks();
        QCOMPARE(liked.size(), SpotifyClient::LikedLimit);
        QCOMPARE(rig.client->likedTotal(), qint64(10050));
        QCOMPARE(liked.first().id, QStringLiteral("sp:track0"));
        QCOMPARE(liked.last().id, QStringLiteral("sp:track9999"));
        QCOMPARE(rig.api.requestCount(QStringLiteral("/v1/me/tracks")), 200);
        QCOMPARE(rig.client->playlists().size(), 120);
        QCOMPARE(rig.client->playlists().at(119).id, QStringLiteral("pl119"));
        QCOMPARE(rig.client->savedAlbums().size(), 60);
        QVERIFY(rig.client->savedAlbums().first().isAlbum);
    }

    // Offers 530 playlists and 510 albums and expects the lists to be as long as their constants.
    // Reaching a limit still ends the load as ready, not as an error.
    void collectionLimits()
    {
        LibraryRig rig;
        rig.api.generatePlaylists(530, 1);
        rig.api.setSavedAlbumCount(510);
        QVERIFY(rig.link());
        rig.makeClient();
        QVERIFY(rig.loaded());
        QCOMPARE(rig.client->playlists().size(), SpotifyClient::PlaylistLimit);
        QCOMPARE(rig.client->savedAlbums().size(), SpotifyClient::SavedAlbumLimit);
    }

    void firstFiftyAppearEarly()
    {
        LibraryRig rig;
        rig.api.setSavedTrackCount(120);
        // The held playlists keep the load from ending, so the liked songs can be seen complete
        // while the status is still loading.
        rig.api.hold(QStringLiteral("/v1/me/playlists"));
        QVERIFY(rig.link());
        rig.makeClient();
        QTRY_COMPARE(rig.client->likedTracks().size(), 120);
        QCOMPARE(rig.client->status(), LibraryStatus::loading);
        rig.api.releaseHeld();
        QVERIFY(rig.loaded());
        // The client announced its load before anyone listened; then the first page, the last, the end.
        const QList<Seen> expected{{50, LibraryStatus::loading}, {120, LibraryStatus::loading}, {120, LibraryStatus::ready}};
        QCOMPARE(rig.seen, expected);
    }

    // The local file at position 7 would leave 49 songs on the first page. Nothing is shown early
    // then, and the list goes from empty straight to 119, while the total still counts the local
    // file.
    void aLocalFileOnTheFirstPageShowsNothingEarly()
    {
        LibraryRig rig;
        rig.api.setSavedTrackCount(120);
        rig.api.setLocalSavedTracks({7});
        QVERIFY(rig.link());
        rig.makeClient();
        QVERIFY(rig.loaded());
        QCOMPARE(rig.client->likedTracks().size(), 119);
        QCOMPARE(rig.client->likedTotal(), qint64(120));
        for (const Seen &seen : std::as_const(rig.seen))
            QVERIFY(seen.liked == 0 || seen.liked == 119);
    }

    // Signing out clears the lists at once, although the load is still waiting for its playlists.
    // When the answer arrives later, it must neither fill the lists again nor send a notification.
    void signOutDuringALoadDropsTheLateResult()
    {
        LibraryRig rig;
        rig.api.setSavedTrackCount(120);
        rig.api.generatePlaylists(3, 2);
        rig.api.hold(QStringLiteral("/v1/me/playlists"));
        QVERIFY(rig.link());
        rig.makeClient();
        QTRY_COMPARE(rig.client->likedTracks().size(), 120);

        rig.account->disconnect();
        QCOMPARE(rig.client->status(), LibraryStatus::idle);
        QVERIFY(rig.client->likedTracks().isEmpty());
        QCOMPARE(rig.client->likedTotal(), qint64(0));
        // Drops the notifications recorded so far, so that the check at the end sees those of the
        // late answer alone.
        rig.seen.clear();

        rig.api.releaseHeld();
        // Nothing is expected to happen, so there is no condition to wait for. The fixed wait
        // gives the late answer time to do harm if it is not dropped.
        QTest::qWait(100);
        QCOMPARE(rig.client->status(), LibraryStatus::idle);
        QVERIFY(rig.client->likedTracks().isEmpty());
        QVERIFY(rig.client->playlists().isEmpty());
        QCOMPARE(rig.client->likedTotal(), qint64(0));
        QVERIFY(rig.seen.isEmpty());
    }

    // Two loads are waiting at once here, the first from before the sign-out. Their answers are
    // released together, and the client must end with the four playlists of the second load,
    // whichever answer arrives last.
    void aNewerLoadWinsOverTheOneItOvertook()
    {
        LibraryRig rig;
        rig.api.setSavedTrackCount(60);
        rig.api.generatePlaylists(2, 2);
        rig.api.hold(QStringLiteral("/v1/me/playlists"));
        QVERIFY(rig.link());
        rig.makeClient();
        QTRY_COMPARE(rig.api.heldCount(), 1);
        rig.account->disconnect();

        // Signed in again while the first load still waits; the second load sees two playlists more.
        rig.api.generatePlaylists(4, 2);
        QVERIFY(rig.link());
        QCOMPARE(rig.client->status(), LibraryStatus::loading);
        // Both playlist requests must be waiting before the release, or the two loads would not
        // overlap.
        QTRY_COMPARE(rig.api.heldCount(), 2);
        rig.api.releaseHeld();
        QVERIFY(rig.loaded());
        // loaded() returns as soon as one load has ended. The extra wait lets the older one finish
        // too, so that a wrong overwrite would show.
        QTest::qWait(50);
        QCOMPARE(rig.client->playlists().size(), 4);
        QCOMPARE(rig.client->likedTracks().size(), 60);
    }

    // The parts of a load differ in weight. A failed album listing leaves the load ready with the
    // albums held before, while a failed playlist listing turns the status to error and keeps all
    // the earlier lists.
    void failedReaders()
    {
        LibraryRig rig;
        rig.api.setSavedTrackCount(10);
        rig.api.generatePlaylists(2, 2);
        rig.api.setSavedAlbumCount(3);
        QVERIFY(rig.link());
        rig.makeClient();
        QVERIFY(rig.loaded());

        // The saved albums alone may fail: the ones held stay.
        rig.api.setSavedAlbumCount(0);
        rig.api.generatePlaylists(5, 2);
        rig.api.failNext(QStringLiteral("/v1/me/albums"), FakeSpotifyWebApi::status(500), -1);
        auto reload = rig.run(finished(rig.client->loadLibrary()));
        QVERIFY(reload->done);
        QCOMPARE(rig.client->status(), LibraryStatus::ready);
        QCOMPARE(rig.client->savedAlbums().size(), 3);
        // The playlists are replaced in the same load in which the albums fail, from 2 to 5.
        QCOMPARE(rig.client->playlists().size(), 5);

        // A failed playlists listing fails the load and keeps the earlier lists.
        rig.api.clearFailures();
        rig.api.generatePlaylists(9, 2);
        rig.api.failNext(QStringLiteral("/v1/me/playlists"), FakeSpotifyWebApi::forbidden(false), -1);
        auto failing = rig.run(finished(rig.client->loadLibrary()));
        // The task itself ends without an error. Callers of loadLibrary() learn of the failure
        // through the status.
        QVERIFY(failing->done && !failing->error);
        QCOMPARE(rig.client->status(), LibraryStatus::error);
        // The fake would now give 9 playlists, so 5 shows that the list from the last good load is
        // still in place.
        QCOMPARE(rig.client->playlists().size(), 5);
        QCOMPARE(rig.client->likedTracks().size(), 10);

        // The screens' retry.
        rig.api.clearFailures();
        auto retry = rig.run(finished(rig.client->loadLibrary()));
        QVERIFY(retry->done);
        QCOMPARE(rig.client->status(), LibraryStatus::ready);
        QCOMPARE(rig.client->playlists().size(), 9);
    }

    // The next addresses in the paging answers name another host, yet the requests for all three
    // pages must arrive at the API, with the bearer token. The path and query of such an address
    // are followed, not its host.
    void pagingAddressesOfAnotherHostStayOnTheApi()
    {
        LibraryRig rig;
        rig.api.setSavedTrackCount(120);
        rig.api.setNextBase(QStringLiteral("https://collector.example.net:8443"));
        QVERIFY(rig.link());
        rig.makeClient();
        QVERIFY(rig.loaded());
        QCOMPARE(rig.client->likedTracks().size(), 120);
        const QList<FakeSpotifyWebApi::Request> pages = rig.api.requestsTo(QStringLiteral("/v1/me/tracks"));
        QCOMPARE(pages.size(), 3);
        // 120 songs need the offsets 0, 50 and 100, so the third request shows that the paging
        // went on correctly.
        QCOMPARE(pages.at(2).query, QStringLiteral("offset=100&limit=50"));
        QCOMPARE(pages.at(2).header("authorization"), "Bearer " + rig.accounts.lastAccessToken().toUtf8());
    }

    // Both rows give the client a next address that it should not follow. Without a stop, the
    // first would fetch the same page without end.
    void pagingThatGoesNowhereStops_data()
    {
        QTest::addColumn<bool>("repeatNext");
        QTest::addColumn<int>("liked");
        QTest::newRow("next repeats the address") << true << 50;
        QTest::newRow("a page adds nothing") << false << 0;
    }

    // The service claims 500 songs, but the load must end as ready after a single request, with
    // what that page gave.
    void pagingThatGoesNowhereStops()
    {
        QFETCH(bool, repeatNext);
        QFETCH(int, liked);
        LibraryRig rig;
        rig.api.setSavedTrackCount(500);
        if (repeatNext) {
            // This is the address of the first page itself. Its 50 songs are kept and the repeat
            // is not requested.
            rig.api.setSavedTracksNextOverride(QStringLiteral("/v1/me/tracks?limit=50"));
        } else {
            QSet<int> local;
            // Makes the whole first page local files, so it adds no song and the paging stops at
            // 0, although 450 more songs would follow.
            for (int i = 0; i < 50; ++i)
                local.insert(i);
            rig.api.setLocalSavedTracks(local);
        }
        QVERIFY(rig.link());
        rig.makeClient();
        QVERIFY(rig.loaded());
        QCOMPARE(rig.client->likedTracks().size(), liked);
        QCOMPARE(rig.api.requestCount(QStringLiteral("/v1/me/tracks")), 1);
    }

    // The service takes at most 10 items here. The sizes 50 and 20 are refused, 10 is taken, and
    // the 25 items then need three pages of 10, 10 and 5.
    void playlistPageSizeStepsDownAndIsRemembered()
    {
        LibraryRig rig;
        rig.api.setPlaylists({{QStringLiteral("pl0"), QStringLiteral("A"), QStringLiteral("robinvale"), QString(), 25, false, QString()},
                              {QStringLiteral("pl1"), QStringLiteral("B"), QStringLiteral("robinvale"), QString(), 8, false, QString()}});
        rig.api.setMaxPlaylistItemsLimit(10);
        QVERIFY(rig.link());
        rig.makeClient();
        QVERIFY(rig.loaded());

        auto first = rig.run(rig.client->playlistTracks(QStringLiteral("pl0")));
        QVERIFY(first->value.has_value());
        QCOMPARE(first->value->size(), 25);
        QCOMPARE(rig.limitsAsked(QStringLiteral("/v1/playlists/pl0/items")),
                 (QStringList{QStringLiteral("50"), QStringLiteral("20"), QStringLiteral("10"), QStringLiteral("10"), QStringLiteral("10")}));
        // The size that worked is kept under the name of the listing, not of the playlist. The
        // next playlist therefore starts at 10 and is spared the two refusals.
        QCOMPARE(rig.client->learnedPageSize(QStringLiteral("playlist_items")), std::optional<int>(10));

        auto second = rig.run(rig.client->playlistTracks(QStringLiteral("pl1")));
        QCOMPARE(second->value->size(), 8);
        QCOMPARE(rig.limitsAsked(QStringLiteral("/v1/playlists/pl1/items")), QStringList{QStringLiteral("10")});

        // Nothing the service takes: the refusal reaches the caller.
        rig.api.setMaxPlaylistItemsLimit(4);
        // The second argument forces a new read. Without it, the tracks of pl1 would come from the
        // cache and no request would be made.
        auto refused = rig.run(rig.client->playlistTracks(QStringLiteral("pl1"), true));
        QVERIFY(refused->errorAs<SpotifyLimitError>().has_value());
        // The first entry belongs to the earlier read and is skipped. The forced read starts at
        // the learned 10, steps down to 5 and then gives up.
        QCOMPARE(rig.limitsAsked(QStringLiteral("/v1/playlists/pl1/items")).mid(1),
                 (QStringList{QStringLiteral("10"), QStringLiteral("5")}));
    }

    // Playlists also hold podcast episodes and local files; neither is a song the app can play.
    void playlistItemsThatAreNoSongsAreSkipped()
    {
        LibraryRig rig;
        rig.api.setPlaylists({{QStringLiteral("pl0"), QStringLiteral("Songs and Stories"), QStringLiteral("robinvale"), QString(), 12, false, QString()}});
        // The numbers are positions in the playlist. Three of the 12 items are no songs, which
        // leaves 9.
        rig.api.setItemsThatAreNoSongs(QStringLiteral("pl0"), {2, 7}, {5});
        QVERIFY(rig.link());
        rig.makeClient();
        QVERIFY(rig.loaded());
        QCOMPARE(rig.client->playlists().first().trackCount, qint64(12)); // the service counts every item

        auto read = rig.run(rig.client->playlistTracks(QStringLiteral("pl0")));
        QVERIFY(read->value.has_value());
        QCOMPARE(read->value->size(), 9);
        for (const Track &track : *read->value) {
            QVERIFY2(track.uri.startsWith(QLatin1String("spotify:track:")), qPrintable(track.uri));
            QVERIFY(track.artist != QLatin1String("Unknown artist"));
        }
        // The refresh reads the tracks and replaces the service's count of 12 with the 9 that can
        // be played. It runs in the background, so the test waits for isRefreshing() to turn
        // false.
        rig.client->refreshPlaylistCount(QStringLiteral("pl0"));
        QTRY_VERIFY(!rig.client->isRefreshing(QStringLiteral("pl0")));
        QCOMPARE(rig.client->playlists().first().trackCount, qint64(9));
    }

    // The id holds slashes, dots, a space and a question mark. It has to be sent as one encoded
    // path segment, or it would address something else or start a query.
    void playlistTracksAreCachedAndIdsEncoded()
    {
        LibraryRig rig;
        const QString id = QStringLiteral("mix/../a b?c");
        rig.api.setPlaylists({{id, QStringLiteral("Odd"), QStringLiteral("robinvale"), QString(), 70, false, QString()}});
        QVERIFY(rig.link());
        rig.makeClient();
        QVERIFY(rig.loaded());
        QVERIFY(!rig.client->cachedTracks(id));

        auto read = rig.run(rig.client->playlistTracks(id));
        QVERIFY(read->value.has_value());
        QCOMPARE(read->value->size(), 70);
        const QList<FakeSpotifyWebApi::Request> requests = rig.api.requestsTo(QStringLiteral("/v1/playlists/") + id + QStringLiteral("/items"));
        // 70 items take two pages, 50 and 20.
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests.first().encodedPath, QStringLiteral("/v1/playlists/mix%2F..%2Fa%20b%3Fc/items"));
        QCOMPARE(rig.client->cachedTracks(id)->size(), 70);

        rig.api.clearRequests();
        // A second read is answered from the cache without a request, while the forced one below
        // asks for both pages again.
        auto cached = rig.run(rig.client->playlistTracks(id));
        QCOMPARE(cached->value->size(), 70);
        QCOMPARE(rig.api.requestCount(), 0);
        auto forced = rig.run(rig.client->playlistTracks(id, true));
        QCOMPARE(forced->value->size(), 70);
        QCOMPARE(rig.api.requestCount(), 2);

        // Errors reach the caller.
        rig.api.failNext(QStringLiteral("/v1/playlists/"), FakeSpotifyWebApi::forbidden(false));
        auto refused = rig.run(rig.client->playlistTracks(id, true));
        QVERIFY(refused->error);

        rig.account->disconnect();
        // The cache belongs to the signed-in account, so signing out empties it.
        QVERIFY(!rig.client->cachedTracks(id));
    }

    // Songs read from an album carry the album's covers, the 640 one as the large artwork and the
    // 300 one as the normal one. Long albums are cut at AlbumTrackLimit, and an unknown album
    // passes its error to the caller.
    void albumTracks()
    {
        LibraryRig rig;
        rig.api.setSavedAlbumCount(2, 120);
        QVERIFY(rig.link());
        rig.makeClient();
        QVERIFY(rig.loaded());
        auto read = rig.run(rig.client->albumTracks(QStringLiteral("al1")));
        QVERIFY(read->value.has_value());
        QCOMPARE(read->value->size(), 120);
        QCOMPARE(read->value->first().artworkLarge, QStringLiteral("https://i.scdn.test/al1/640.jpg"));
        QCOMPARE(read->value->first().artwork, QStringLiteral("https://i.scdn.test/al1/300.jpg"));
        QCOMPARE(rig.api.requestCount(QStringLiteral("/v1/albums/al1/tracks")), 2);

        rig.api.setSavedAlbumCount(2, 620);
        auto capped = rig.run(rig.client->albumTracks(QStringLiteral("al0")));
        QCOMPARE(capped->value->size(), SpotifyClient::AlbumTrackLimit);

        auto missing = rig.run(rig.client->albumTracks(QStringLiteral("nope")));
        QVERIFY(missing->error);
    }

    void editablePlaylists_data()
    {
        QTest::addColumn<QString>("ownerId");
        QTest::addColumn<bool>("collaborative");
        QTest::addColumn<bool>("editable");
        QTest::newRow("own") << "robinvale" << false << true;
        QTest::newRow("another owner's, collaborative") << "someone" << true << true;
        QTest::newRow("another owner's") << "someone" << false << false;
        // With no owner id there is nothing to compare with the profile, and the playlist counts
        // as editable.
        QTest::newRow("no owner id") << QString() << false << true;
    }

    void editablePlaylists()
    {
        QFETCH(QString, ownerId);
        QFETCH(bool, collaborative);
        QFETCH(bool, editable);
        LibraryRig rig;
        QVERIFY(rig.link());
        // Ownership is judged against the linked account's profile, so the rows mean something
        // only once the profile is there.
        QVERIFY(rig.account->profile().has_value());
        rig.makeClient();
        QVERIFY(rig.loaded());
        QCOMPARE(rig.client->isEditablePlaylist(playlist(QStringLiteral("p"), ownerId, collaborative)), editable);

        // Has no owner id, just like the row that counts as editable, so it is the album flag
        // alone that makes the answer no. The next collection does the same with a foreign source.
        Collection album = playlist(QStringLiteral("a"), QString());
        album.isAlbum = true;
        QVERIFY(!rig.client->isEditablePlaylist(album));
        Collection audius = playlist(QStringLiteral("p"), QString());
        audius.source = QStringLiteral("audius");
        QVERIFY(!rig.client->isEditablePlaylist(audius));
    }

    void counts()
    {
        LibraryRig rig;
        rig.api.setPlaylists({{QStringLiteral("pl0"), QStringLiteral("A"), QStringLiteral("robinvale"), QString(), 12, false, QString()},
                              {QStringLiteral("pl1"), QStringLiteral("B"), QStringLiteral("robinvale"), QString(), 3, false, QString()}});
        rig.api.setSavedAlbumCount(1);
        QVERIFY(rig.link());
        rig.makeClient();
        QVERIFY(rig.loaded());

        // The playlist has 3 tracks, and 3 - 5 is held at 0 instead of going to -2. The huge step
        // after it is held at MaxTrackCount.
        rig.client->adjustPlaylistCount(QStringLiteral("pl1"), -5);
        QCOMPARE(rig.client->playlists().at(1).trackCount, qint64(0));
        rig.client->adjustPlaylistCount(QStringLiteral("pl1"), std::numeric_limits<qint64>::max());
        QCOMPARE(rig.client->playlists().at(1).trackCount, SpotifyClient::MaxTrackCount);
        rig.client->setPlaylistCount(QStringLiteral("pl0"), 40);
        QCOMPARE(rig.client->playlists().at(0).trackCount, qint64(40));
        // The lookup goes by id and returns the client's own entry, with its count of 40, not the
        // bare collection passed in.
        QCOMPARE(rig.client->libraryCopyOf(playlist(QStringLiteral("pl0"), QString())).trackCount, qint64(40));
        Collection other = playlist(QStringLiteral("pl0"), QString());
        // The same id from another source is no match, so the collection comes back as it was
        // passed in.
        other.source = QStringLiteral("audius");
        QCOMPARE(rig.client->libraryCopyOf(other).source, QStringLiteral("audius"));

        // Only the id is set, which is enough for the check. The fake has one saved album, al0.
        Collection saved;
        saved.id = QStringLiteral("al0");
        QVERIFY(rig.client->isAlbumSaved(saved));
        saved.id = QStringLiteral("al5");
        QVERIFY(!rig.client->isAlbumSaved(saved));

        // The background refresh reads the playlist once however often it is asked for.
        rig.api.hold(QStringLiteral("/v1/playlists/"));
        rig.client->refreshPlaylistCount(QStringLiteral("pl0"));
        // The first refresh is still held, so this call must not start a second one. That is why a
        // single request is waiting below.
        rig.client->refreshPlaylistCount(QStringLiteral("pl0"));
        QVERIFY(rig.client->isRefreshing(QStringLiteral("pl0")));
        QTRY_COMPARE(rig.api.heldCount(), 1);
        rig.api.releaseHeld();
        QTRY_VERIFY(!rig.client->isRefreshing(QStringLiteral("pl0")));
        // The refresh writes the 12 tracks actually read over the 40 set by hand.
        QCOMPARE(rig.client->playlists().at(0).trackCount, qint64(12));

        // A failed refresh changes nothing and ends.
        rig.api.failNext(QStringLiteral("/v1/playlists/"), FakeSpotifyWebApi::notFound());
        rig.client->refreshPlaylistCount(QStringLiteral("pl1"));
        QTRY_VERIFY(!rig.client->isRefreshing(QStringLiteral("pl1")));
        QCOMPARE(rig.client->playlists().at(1).trackCount, SpotifyClient::MaxTrackCount);
    }

    // A reload replaces the playlists with what the service sends, so the client has to put the
    // override on again, in both artwork sizes. Playlists without an override keep the service's
    // address.
    void uploadedCoversSurviveReloads()
    {
        LibraryRig rig;
        rig.api.generatePlaylists(2, 1);
        QVERIFY(rig.link());
        rig.makeClient();
        QVERIFY(rig.loaded());
        const QString key = QStringLiteral("tallowen-cover:pl1/1");
        rig.client->setCoverOverride(QStringLiteral("pl1"), key);
        auto reload = rig.run(finished(rig.client->loadLibrary()));
        QVERIFY(reload->done);
        QCOMPARE(rig.client->playlists().at(1).artwork, key);
        QCOMPARE(rig.client->playlists().at(1).artworkLarge, key);
        QVERIFY(rig.client->playlists().at(0).artwork.startsWith(QLatin1String("https://")));

        // A sign-out clears the lists but not the run's covers.
        rig.account->disconnect();
        QCOMPARE(rig.client->coverOverride(QStringLiteral("pl1")), key);
    }

    void clientMadeBeforeTheLinkLoadsWhenItComesUp()
    {
        LibraryRig rig;
        rig.api.setSavedTrackCount(3);
        rig.makeClient();
        QCOMPARE(rig.client->status(), LibraryStatus::idle);
        // Without a link the load ends at once. It sends no request and leaves the status at idle.
        auto early = rig.run(finished(rig.client->loadLibrary()));
        QVERIFY(early->done);
        QCOMPARE(rig.client->status(), LibraryStatus::idle);
        QCOMPARE(rig.api.requestCount(QStringLiteral("/v1/me/tracks")), 0);
        const quint64 before = rig.client->generation();

        QVERIFY(rig.link());
        QVERIFY(rig.loaded());
        QCOMPARE(rig.client->likedTracks().size(), 3);
        // The generation goes up by one for each load that really starts, so it shows here that
        // the link started exactly one.
        QCOMPARE(rig.client->generation(), before + 1);
        // A second load while one runs does nothing.
        rig.api.hold(QStringLiteral("/v1/me/"));
        // Started with startProbe and not with run(), which would wait for a load that can't end
        // while its requests are held.
        auto first = startProbe(finished(rig.client->loadLibrary()));
        auto second = rig.run(finished(rig.client->loadLibrary()));
        QVERIFY(second->done);
        // Two loads were asked for, but the generation rose by one: the second call returned
        // without starting anything.
        QCOMPARE(rig.client->generation(), before + 2);
        // Without the release the first load would never end and the wait below would fail.
        rig.api.releaseHeld();
        QTRY_VERIFY(first->done);
    }
};

QTEST_GUILESS_MAIN(SpotifyLibraryTest)
#include "spotify_library_test.moc"
