/*
 * Drives StoreTrackActions against a real store whose player is a fake that records calls, and
 * checks each action where it lands: likes and hidden songs in the store, plays and queue edits in
 * the player. The last test adds KitFeed, which hands the actions to the kit's tracks object and
 * turns store and player signals into the two signals the rows listen to. Each test builds its own
 * StoreFixture, so no likes, plays or toggles carry over.
 */
#include "ui/shell/kit_feed.h"
#include "ui/shell/store_track_actions.h"
#include "support/records/test_records.h"

#include "support/store_fixture.h"
#include "ui/kit/env/kit_context.h"
#include "ui/kit/tracks/kit_tracks.h"

#include <QSignalSpy>
#include <QTest>

namespace {

Track song(const QString &id)
{
    return testSong(id, {.artist = QStringLiteral("Lumen Tide")});
}

// Reduces tracks to their ids in order, so a comparison checks both membership and sequence and a
// failure prints readable text.
QStringList ids(const QList<Track> &tracks)
{
    QStringList list;
    for (const Track &track : tracks)
        list << track.id;
    return list;
}

} // namespace

// The song rows' actions on a real store with a fake player.
class StoreTrackActionsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A new current song asks for its lyrics: a closed port on this machine answers.
    void initTestCase() { qputenv("TALLOWEN_LRCLIB_URL", "http://127.0.0.1:9"); }

    void likesAndHiddenSongsGoToTheStore()
    {
        StoreFixture fixture;
        StoreTrackActions actions(fixture.store());
        const Track a = song(QStringLiteral("a"));

        // Reads go through both the actions and the store, so a like kept only inside the actions
        // object would be noticed.
        QVERIFY(!actions.isLiked(a));
        actions.toggleLike(a);
        QVERIFY(fixture.store().isLiked(a));
        QVERIFY(actions.isLiked(a));
        actions.toggleLike(a);
        QVERIFY(!fixture.store().isLiked(a));

        // Hide, then the toast's undo.
        actions.setSongHidden(a, true);
        QVERIFY(fixture.store().isSongHidden(a));
        actions.setSongHidden(a, false);
        QVERIFY(!fixture.store().isSongHidden(a));
    }

    void playingGoesToThePlayer_data()
    {
        QTest::addColumn<QStringList>("queue");
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("expectedQueue");

        // The list is taken as the queue only if the index really points at the played song: here
        // index 1 of a, b, c is b, so all three stay.
        QTest::newRow("from its list") << QStringList{"a", "b", "c"} << 1 << QStringList{"a", "b", "c"};
        QTest::newRow("no list") << QStringList{} << 0 << QStringList{"b"};
        // The list does hold b, but index 5 is past its two entries, so the queue falls back to b
        // alone.
        QTest::newRow("index outside the list") << QStringList{"a", "b"} << 5 << QStringList{"b"};
        // Index 0 is a valid position but holds a, not b; using that list would put the queue at
        // the wrong song.
        QTest::newRow("index on another song") << QStringList{"a", "c"} << 0 << QStringList{"b"};
    }

    void playingGoesToThePlayer()
    {
        QFETCH(QStringList, queue);
        QFETCH(int, index);
        QFETCH(QStringList, expectedQueue);

        StoreFixture fixture;
        StoreTrackActions actions(fixture.store());
        QList<Track> tracks;
        for (const QString &id : queue)
            tracks << song(id);

        const Track b = song(QStringLiteral("b"));
        QVERIFY(!actions.hasCurrentTrack());
        actions.play(b, tracks, index);
        // Whatever the list and index, the song played is the one passed in, and it is played
        // once.
        QCOMPARE(ids(fixture.player->plays), QStringList{"b"});
        QCOMPARE(ids(fixture.player->queue()), expectedQueue);
        QVERIFY(actions.hasCurrentTrack());
        QVERIFY(actions.isCurrentTrack(b));
        QVERIFY(!actions.isCurrentTrack(song(QStringLiteral("a"))));
        QVERIFY(actions.isPlaying());

        actions.togglePlay();
        QCOMPARE(fixture.player->toggles, 1);
    }

    // The fake keeps separate lists for the two calls, so a mix-up of "play next" and "add to
    // queue" would show.
    void queueEditsGoToThePlayer()
    {
        StoreFixture fixture;
        StoreTrackActions actions(fixture.store());
        actions.playNext(song(QStringLiteral("n")));
        actions.addToQueue(song(QStringLiteral("q")));
        QCOMPARE(ids(fixture.player->nextUp), QStringList{"n"});
        QCOMPARE(ids(fixture.player->queued), QStringList{"q"});
    }

    void playlistsNeedTheSpotifyLibrary()
    {
        // Spotify is not linked: nothing to add to, and a clear sentence.
        StoreFixture fixture;
        StoreTrackActions actions(fixture.store());
        QVERIFY(actions.editablePlaylists().isEmpty());
        auto adding = actions.addToPlaylist(QStringLiteral("pl0"), song(QStringLiteral("a")));
        bool failed = false;
        QString sentence;
        // Awaiting the task rethrows its exception, which is caught here and turned into plain
        // values. The task is a by-value parameter so that it lives in the coroutine's frame; the
        // two references point at locals of the test, which must still exist when the coroutine
        // resumes.
        [](QCoro::Task<void> task, bool &refused, QString &said) -> QCoro::Task<void> {
            try {
                co_await std::move(task);
            } catch (const std::exception &error) {
                refused = true;
                said = QString::fromUtf8(error.what());
            }
        }(std::move(adding), failed, sentence);
        // Runs the event loop until the refusal arrives, for at most two seconds, as the task may
        // finish later than the call.
        QVERIFY(QTest::qWaitFor([&] { return failed; }, 2000));
        QCOMPARE(sentence, QStringLiteral("Connect Spotify to add songs to your playlists."));
    }

    void theFeedHandsTheActionsToTheRows()
    {
        StoreFixture fixture;
        // Declared outside the inner block so that it outlives the feed; the check after the block
        // needs it.
        KitContext kit;
        {
            KitFeed feed(kit);
            feed.setStore(&fixture.store());
            QVERIFY(kit.tracks().actions());
            // The spies are created after setStore, so signals sent while the feed is being
            // attached are not counted.
            QSignalSpy likes(&kit.tracks(), &KitTracks::likesChanged);
            QSignalSpy playing(&kit.tracks(), &KitTracks::playChanged);
            // The rows' current-song look follows the Player's song and state, their hearts the
            // likes; any other change of the Player or the store reaches neither.
            Q_EMIT fixture.player->changed();
            Q_EMIT fixture.player->queueChanged();
            fixture.store().setReduceMotion(true);
            QCOMPARE(playing.count(), 0);
            QCOMPARE(likes.count(), 0);
            // From here the counts are running totals: the pause makes playing 1, the new song
            // makes it 2, and the like raises only likes, to 1.
            fixture.player->setState(PlayState::Paused);
            QCOMPARE(playing.count(), 1);
            fixture.player->setCurrentTrack(song(QStringLiteral("b")));
            QCOMPARE(playing.count(), 2);
            QCOMPARE(likes.count(), 0);
            fixture.store().toggleLike(song(QStringLiteral("b")));
            QCOMPARE(likes.count(), 1);
            QCOMPARE(playing.count(), 2);
            // A row click plays through the store's player.
            const Track row = song(QStringLiteral("a"));
            // The current song is still b at this point, so clicking a starts it. That makes a
            // current, and the same call below toggles instead.
            kit.tracks().activate(row, QList<Track>{row}, 0);
            QCOMPARE(ids(fixture.player->plays), QStringList{"a"});
            // Clicking the current song pauses instead.
            kit.tracks().activate(row, QList<Track>{row}, 0);
            QCOMPARE(fixture.player->toggles, 1);
        }
        // Once the feed is gone the rows are inert again.
        QVERIFY(!kit.tracks().actions());
    }
};

QTEST_MAIN(StoreTrackActionsTest)
#include "store_track_actions_test.moc"
