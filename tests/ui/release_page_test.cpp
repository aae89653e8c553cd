/*
 * Tests the model behind a release page: loading songs, reordering and removing them, saving
 * albums, and the texts and notices it shows. Page wires a model to a rig's store and clock and to
 * a track cache, starts it, and lets a test wait until loading ends. The static text and position
 * functions are checked from data tables. Other tests act on the model, then compare its songs and
 * messages with the requests the fake services recorded. Stepping the rig's clock ends the removal
 * pause and the time a message is shown.
 */
#include "ui/release/release_page_model.h"
#include "ui/release/release_track_cache.h"

#include "app/store/app_store.h"
#include "spotify/library/spotify_client_interface.h"
#include "support/fakes/charts/fake_apple_feeds.h"
#include "support/fakes/spotify/library_store_rig.h"
#include "support/fakes/store/fake_store_services.h"
#include "support/records/test_records.h"

#include <QSignalSpy>
#include <QTest>

#include <boost/json/value.hpp>

#include <memory>

namespace {

using Api = FakeSpotifyWebApi;
using Status = ReleasePageModel::Status;

// Keeps the list's order, so comparing two results checks both which songs are there and how they
// are arranged.
QStringList idsOf(const QList<Track> &tracks)
{
    QStringList ids;
    for (const Track &track : tracks)
        ids << track.id;
    return ids;
}

// Finds the playlist by id, so a test need not rely on the library's order. An unknown id gives a
// default Collection instead of failing here.
Collection playlistIn(const SpotifyClientInterface &library, const QString &id)
{
    for (const Collection &playlist : library.playlists()) {
        if (playlist.id == id)
            return playlist;
    }
    return Collection();
}

// A page of a release over the rig's store, on its clock and its own release cache, loaded.
struct Page {
    // Clock, cache and store are in place before componentComplete(), the call QML makes once an
    // object's properties are set. The model is given the addresses of the clock and the cache, so
    // the rig and the cache must outlive the Page; the tests declare them first.
    Page(LibraryStoreRig &rig, const Collection &collection, ReleaseTrackCache &cache)
    {
        model.setClock(&rig.spotify.clock);
        model.setCache(&cache);
        model.setStore(rig.store);
        model.setCollection(collection);
        model.componentComplete();
    }
    // True means that loading ended, not that it worked: Failed and Private also count, so callers
    // look at status() next.
    bool loaded()
    {
        return LinkedSpotifyRig::waitUntil([this] { return model.status() != Status::Loading; });
    }
    ReleasePageModel model;
};

} // namespace

class ReleasePageTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Durations are in seconds. Their total is rounded to the nearest minute, with a half going
    // up, and an empty list gives no text at all.
    void statsText_data()
    {
        QTest::addColumn<QList<qint64>>("durations");
        QTest::addColumn<QString>("text");
        QTest::newRow("no songs") << QList<qint64>{} << QString();
        // 200 s is 3.33 minutes, shown as 3.
        QTest::newRow("one song keeps the plural") << QList<qint64>{200} << QStringLiteral("  \u00B7  1 songs  \u00B7  3 min");
        QTest::newRow("90 s rounds up") << QList<qint64>{45, 45} << QStringLiteral("  \u00B7  2 songs  \u00B7  2 min");
        // 44 + 45 = 89 s, or 1.48 minutes, gives 1. Rounding each song by itself would give 1 + 1
        // = 2, so this row shows that the sum is taken first.
        QTest::newRow("89 s rounds down") << QList<qint64>{44, 45} << QStringLiteral("  \u00B7  2 songs  \u00B7  1 min");
    }

    void statsText()
    {
        QFETCH(QList<qint64>, durations);
        QFETCH(QString, text);
        QList<Track> songs;
        // The list's size before the append serves as the id, so the songs are "0", "1" and so on.
        for (qint64 seconds : durations)
            songs << testSong(QString::number(songs.size()), {.seconds = seconds});
        QCOMPARE(ReleasePageModel::statsFor(songs), text);
    }

    // Gaps are counted before the move: gap n lies above row n, and gap 4 is below the last of
    // four rows. Moving down, the rows under the song close up when it leaves, so it lands at gap
    // - 1: from 0 into gap 2 gives position 1. Moving up, the position equals the gap.
    void dropGaps_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("gap");
        QTest::addColumn<int>("to");
        QTest::newRow("down past one") << 0 << 2 << 1;
        QTest::newRow("to the end") << 0 << 4 << 3;
        QTest::newRow("up to the top") << 3 << 0 << 0;
        QTest::newRow("up by one") << 2 << 1 << 1;
    }

    void dropGaps()
    {
        QFETCH(int, from);
        QFETCH(int, gap);
        QFETCH(int, to);
        QCOMPARE(ReleasePageModel::positionForGap(from, gap), to);
    }

    // Reordering shows at once and sends the move; a refused move puts the old order back and says
    // why. Removing collapses the row for at least 320 ms; a refused removal brings it back.
    void reorderAndRemove()
    {
        LibraryStoreRig rig;
        rig.spotify.api.generatePlaylists(2, 4);
        QVERIFY(rig.link());
        ReleaseTrackCache cache;
        Page page(rig, playlistIn(rig.library(), QStringLiteral("pl0")), cache);
        QVERIFY(page.loaded());
        QCOMPARE(page.model.status(), Status::Finished);
        QVERIFY(page.model.editable());
        QVERIFY(page.model.inLibrary());
        QVERIFY(page.model.reorderable());
        const QStringList first = idsOf(page.model.songs());
        QCOMPARE(first.size(), 4);
        QVERIFY(page.model.statsText().startsWith(QStringLiteral("  \u00B7  4 songs  \u00B7  ")));
        // Attached after loading, so the signals sent by the load are not counted.
        QSignalSpy songs(&page.model, &ReleasePageModel::songsChanged);

        // Forgets the requests made by the load, which would upset the count for this path.
        rig.spotify.api.clearRequests();
        // dropSong() takes a gap, not a position: row 0 into gap 3 ends at position 2, so rows 0 1
        // 2 3 become 1 2 0 3. The request sends the gap as it is in insert_before.
        page.model.dropSong(0, 3);
        QTRY_COMPARE(rig.spotify.api.requestsTo(QStringLiteral("/v1/playlists/pl0/items")).size(), 1);
        const QStringList moved{first[1], first[2], first[0], first[3]};
        QCOMPARE(idsOf(page.model.songs()), moved);
        const boost::json::value body = rig.spotify.api.requestsTo(QStringLiteral("/v1/playlists/pl0/items")).first().json();
        QCOMPARE(body.at("range_start").as_int64(), 0);
        QCOMPARE(body.at("insert_before").as_int64(), 3);
        QVERIFY(songs.count() >= 1);
        QCOMPARE(page.model.message(), QString());

        rig.spotify.api.failNext(QStringLiteral("/v1/playlists/pl0/items"), Api::status(500));
        page.model.moveSong(3, 0);
        QTRY_COMPARE(page.model.message(), QStringLiteral("Couldn\u2019t move the song. Couldn\u2019t save that. Try again."));
        // The order goes back to the one the accepted move left, not to the one first loaded.
        QCOMPARE(idsOf(page.model.songs()), moved);

        // Removing: the row is marked while the request and the pause run.
        const Track gone = page.model.songs().at(1);
        // `gone` is a copy, so its id can still be used after the row has left the list.
        page.model.removeSong(gone);
        QTRY_VERIFY(page.model.removingIds().contains(gone.id));
        // The two moves went to this path as well, so only the newest request is checked for its
        // method.
        QTRY_COMPARE(rig.spotify.api.requestsTo(QStringLiteral("/v1/playlists/pl0/items")).last().method, QByteArray("DELETE"));
        // Lets the event loop run in real time, so that a reply can come in. The rig's clock has
        // not moved, so the row has to stay even then.
        QTest::qWait(20);
        QCOMPARE(page.model.songs().size(), 4); // the list waits for the collapse
        rig.spotify.clock.advance(ReleasePageModel::RemovalMinimumMs);
        QTRY_VERIFY(page.model.removingIds().isEmpty());
        // `gone` was at index 1, so the other three rows remain in their order.
        QCOMPARE(idsOf(page.model.songs()), (QStringList{moved[0], moved[2], moved[3]}));
        // The library's own count follows the removal, from 4 to 3.
        QCOMPARE(playlistIn(rig.library(), QStringLiteral("pl0")).trackCount, 3);

        // A refused removal: the row comes back, the song stays, and the message waits behind the
        // one still showing.
        rig.spotify.api.failNext(QStringLiteral("/v1/playlists/pl0/items"), Api::status(500));
        const Track kept = page.model.songs().at(0);
        page.model.removeSong(kept);
        QTRY_VERIFY(page.model.removingIds().contains(kept.id));
        // The pause holds for a refused removal too: the row stays marked until the clock has
        // moved on.
        rig.spotify.clock.advance(ReleasePageModel::RemovalMinimumMs);
        QTRY_VERIFY(page.model.removingIds().isEmpty());
        QCOMPARE(page.model.songs().size(), 3);
        // The message about the refused move is still up, as the clock has moved by only two
        // removal pauses since. The queue shows one message at a time, so the new one waits.
        QCOMPARE(page.model.messages().waiting(), 1);
        rig.spotify.clock.advance(ReleaseMessageQueue::ShowMs);
        QCOMPARE(page.model.message(), QStringLiteral("Couldn\u2019t remove \u201C") + kept.title
                                           + QStringLiteral("\u201D. Couldn\u2019t save that. Try again."));
        // The second message gets its full time from the moment it appears, not from when it was
        // queued.
        rig.spotify.clock.advance(ReleaseMessageQueue::ShowMs);
        QCOMPARE(page.model.message(), QString());
    }

    // Who may do what: a followed playlist of someone else shows "More" only and no remove
    // buttons; a collaborative one the user does not follow can be edited but offers neither.
    void whatAPlaylistOffers()
    {
        LibraryStoreRig rig;
        // This one is in the account's library but belongs to another owner, so being in the
        // library is not enough to allow edits.
        Api::Playlist followed{QStringLiteral("other"), QStringLiteral("Their Mix"), QStringLiteral("someone"),
                               QStringLiteral("Someone Else"), 2, false, QString()};
        Api::Playlist single{QStringLiteral("one"), QStringLiteral("Just One"), QStringLiteral("robinvale"),
                             QStringLiteral("Robin Vale"), 1, false, QString()};
        rig.spotify.api.setPlaylists({followed, single});
        QVERIFY(rig.link());
        ReleaseTrackCache cache;

        Page theirs(rig, playlistIn(rig.library(), QStringLiteral("other")), cache);
        QVERIFY(theirs.loaded());
        QVERIFY(theirs.model.inLibrary());
        QVERIFY(!theirs.model.editable());
        QVERIFY(!theirs.model.reorderable());

        Page one(rig, playlistIn(rig.library(), QStringLiteral("one")), cache);
        QVERIFY(one.loaded());
        QVERIFY(one.model.editable());
        QVERIFY(!one.model.reorderable()); // one song: the plain list

        const Collection shared = testPlaylist(QStringLiteral("shared"), {.ownerId = QStringLiteral("someone"), .collaborative = true});
        // Built without Page and never completed or loaded: editable() and inLibrary() need only
        // the collection and the store, not the songs.
        ReleasePageModel collaborative;
        collaborative.setStore(rig.store);
        collaborative.setCollection(shared);
        QVERIFY(collaborative.editable());
        QVERIFY(!collaborative.inLibrary());
    }

    // Someone else's playlist that Spotify will not show: the notice, naming its owner or not.
    void aPrivatePlaylist()
    {
        LibraryStoreRig rig;
        QVERIFY(rig.link());
        rig.spotify.api.failNext(QStringLiteral("/v1/playlists/locked/items"), Api::forbidden(false), -1);
        Collection locked = testPlaylist(QStringLiteral("locked"), {.ownerId = QStringLiteral("someone")});
        ReleaseTrackCache cache;
        Page page(rig, locked, cache);
        QVERIFY(page.loaded());
        // A forbidden answer has a status of its own. The not-found answer further down ends in
        // Failed, which has an error text and can be retried.
        QCOMPARE(page.model.status(), Status::Private);
        // The collection has no owner name yet, so the notice speaks of "its owner".
        QCOMPARE(page.model.privateNotice(), QStringLiteral("Ask its owner to add you as a collaborator to play it here."));
        QCOMPARE(page.model.statsText(), QString());
        QVERIFY(!page.model.canPlay());

        locked.artist = QStringLiteral("Mira Sol");
        // The owner's name is read from the collection's `artist` field, and the notice follows at
        // once, without a wait.
        page.model.setCollection(locked);
        QCOMPARE(page.model.privateNotice(), QStringLiteral("Ask Mira Sol to add you as a collaborator to play it here."));

        // Any other failure offers "Try again", which loads once more.
        rig.spotify.api.clearFailures();
        rig.spotify.api.failNext(QStringLiteral("/v1/playlists/gone/items"), Api::notFound());
        Collection gone = locked;
        gone.id = QStringLiteral("gone");
        Page missing(rig, gone, cache);
        QVERIFY(missing.loaded());
        QCOMPARE(missing.model.status(), Status::Failed);
        QVERIFY(!missing.model.errorText().isEmpty());
        missing.model.retry();
        QVERIFY(missing.loaded());
        QCOMPARE(missing.model.status(), Status::Failed); // still unknown to the service, asked again
        // One request from the first load and one from retry(): a failed load is not kept as the
        // answer for the next.
        QCOMPARE(rig.spotify.api.requestsTo(QStringLiteral("/v1/playlists/gone/items")).size(), 2);
    }

    // Apple's new releases open with their songs labelled, read once per run; Play plays them from
    // the first.
    void anAppleRelease()
    {
        FakeAppleFeeds apple;
        apple.exportEnvironment();
        const FakeAppleAlbum album = FakeAppleFeeds::defaultAlbums(0).first();
        LibraryStoreRig rig;
        // The "apple" source sends the load to Apple's lookup. The test makes no link() call, so
        // the page opens without a linked Spotify account.
        const Collection release = testAlbum(QStringLiteral("us:") + album.id, {.name = album.name, .source = QStringLiteral("apple")});
        ReleaseTrackCache cache;
        Page first(rig, release, cache);
        QVERIFY(first.loaded());
        QCOMPARE(first.model.status(), Status::Finished);
        // Without this check an empty list would pass the loop below without testing a single
        // label.
        QVERIFY(first.model.songCount() > 0);
        for (const Track &song : first.model.songs())
            QCOMPARE(song.label, QStringLiteral("New release"));
        QCOMPARE(first.model.kindLabel(), QStringLiteral("A L B U M"));
        QVERIFY(!first.model.showsSaveToggle());
        QVERIFY(!first.model.editable());

        // The second page shares the first one's cache, so it has the same songs while the server
        // still counts a single lookup.
        Page again(rig, release, cache);
        QVERIFY(again.loaded());
        QCOMPARE(again.model.songs(), first.model.songs());
        QCOMPARE(apple.server().requestCount(QStringLiteral("/lookup")), 1);

        again.model.play();
        QTRY_COMPARE(rig.player->plays.size(), 1);
        // The rig's player records what it is asked to play; the first entry must be the release's
        // first song.
        QCOMPARE(rig.player->plays.first().id, first.model.songs().first().id);
    }

    // A Spotify album: saved and removed again from the page, with the page's messages.
    void savingAnAlbum()
    {
        LibraryStoreRig rig;
        rig.spotify.api.setSavedAlbumCount(2, 3);
        QVERIFY(rig.link());
        // A copy, so the album's name is still there for the messages once it has left the saved
        // list.
        Collection album = rig.library().savedAlbums().at(1);
        ReleaseTrackCache cache;
        Page page(rig, album, cache);
        QVERIFY(page.loaded());
        QVERIFY(page.model.showsSaveToggle());
        QVERIFY(page.model.albumSaved());
        QCOMPARE(page.model.songCount(), 3);
        QCOMPARE(page.model.kindLabel(), QStringLiteral("A L B U M"));

        page.model.toggleAlbumSaved();
        QTRY_VERIFY(!page.model.albumSaved());
        QTRY_COMPARE(page.model.message(), QStringLiteral("\u201C") + album.name + QStringLiteral("\u201D removed from your library."));
        // Lets the first message run out, so that the next one is shown and does not wait in the
        // queue.
        rig.spotify.clock.advance(ReleaseMessageQueue::ShowMs);

        rig.spotify.api.failNext(QStringLiteral("/v1/me/library"), Api::status(500));
        page.model.toggleAlbumSaved();
        QTRY_COMPARE(page.model.message(), QStringLiteral("Couldn\u2019t change your library. Couldn\u2019t save that. Try again."));
        // A refused save must leave the album as it was before the tap: not saved.
        QVERIFY(!page.model.albumSaved());
    }
};

// The tests run inside the main() that QTEST_MAIN writes; the .moc include supplies the
// meta-object code for the class above, which has no header.
QTEST_MAIN(ReleasePageTest)
#include "release_page_test.moc"
