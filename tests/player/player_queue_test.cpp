/*
 * Drives a Player through PlayerRig and checks its queue, current index, autoplay marks and the Up
 * Next model after edits, song changes and fetches of more songs. The table test turns short text
 * edits into Player calls and compares the queue with the model that shows it. The fetch tests
 * plug a MoreSongsSource into the Player before the first song starts, since starting the last
 * song is what sends the request. Delayed answers arrive when a test advances the rig's clock, so
 * each check depends on how far that clock has moved.
 */
#include "player/fade/volume_fader.h"
#include "player/player.h"
#include "player/upcoming_model.h"
#include "support/playback/player_rig.h"

#include <QSignalSpy>
#include <QTest>

#include <stdexcept>

namespace {

using Rig = PlayerRig;

// Works on its own copy, so the caller's list keeps its order. It lets two id lists be compared by
// content alone.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// A QSet has no fixed iteration order, so the ids are sorted before they meet an expected list.
QStringList sortedIds(const QSet<QString> &ids)
{
    return sorted(QStringList(ids.cbegin(), ids.cend()));
}

// More songs after `delayMs` on the clock: "<seed>-r1", "<seed>-r2" unless the test gives a fixed
// answer; failures when asked. Counts the requests and their seeds.
struct MoreSongsSource {
    // With 0 the answer comes without any wait on the clock; above 0 it comes once the clock has
    // moved on by that much.
    qint64 delayMs = 0;
    bool failing = false;
    // Replaces both generated ids when set. It may hold repeats and songs already queued, to test
    // what the Player leaves out.
    std::optional<QStringList> answer;
    // Gains one id per request, before any wait, so its size counts a request that is still
    // running too.
    QStringList seeds;

    // The returned function keeps a pointer to this source and a reference to the clock, so both
    // must be alive whenever the Player calls it.
    Player::MoreSongs callback(Clock &clock)
    {
        return [this, &clock](Track seed) -> QCoro::Task<QList<Track>> {
            seeds << seed.id;
            // The settings are copied into locals before the first suspension. A change made while
            // the request waits leaves its answer alone, and the resumed body reads nothing
            // through the lambda's captures.
            const qint64 delay = delayMs;
            const bool fail = failing;
            const QStringList ids = answer.value_or(QStringList({seed.id + "-r1", seed.id + "-r2"}));
            if (delay > 0)
                co_await clock.sleep(delay);
            // The failure comes after the delay, so a failing source with 25000 ms still looks
            // like a running fetch until then.
            if (fail)
                throw std::runtime_error("no radio");
            co_return PlayerRig::songs(ids);
        };
    }
};

} // namespace

// Qt Test runs the private slots as tests and finds the table for a test by the name with "_data"
// added, so the two must be renamed together. Each test builds its own Rig, so none depends on
// what another left behind.
class PlayerQueueTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // "edits" holds the small commands that queueEdits() reads, with numbers that count from the
    // first upcoming song, not from the start of the queue. "radio" is appended before the edits
    // run. "index" is -1 when the current song is not in the queue, and "autoAdded" is compared
    // without regard to order.
    void queueEdits_data()
    {
        QTest::addColumn<QStringList>("queue");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("radio");
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("autoAdded");

        const QStringList abc{"a", "b", "c"};
        QTest::newRow("additions stand in order before the autoplay songs")
            << QStringList{"a", "b"} << "a" << QStringList{"r1", "r2"} << QStringList{"add x", "add y", "add z"}
            << QStringList{"a", "b", "x", "y", "z", "r1", "r2"} << 0 << QStringList{"r1", "r2"};
        QTest::newRow("an addition without autoplay songs goes last")
            << abc << "b" << QStringList() << QStringList{"add x"} << QStringList{"a", "b", "c", "x"} << 1 << QStringList();
        QTest::newRow("play next goes right after the current song")
            << abc << "b" << QStringList() << QStringList{"next x"} << QStringList{"a", "b", "x", "c"} << 1 << QStringList();
        // Marks go by song id, not by row. Once the user asks for r2, its id leaves the marked
        // set, so the old copy at the end loses its mark too and r1 alone keeps one.
        QTest::newRow("play next of an autoplay song: a second copy, neither marked")
            << QStringList{"a"} << "a" << QStringList{"r1", "r2"} << QStringList{"next r2"}
            << QStringList{"a", "r2", "r1", "r2"} << 0 << QStringList{"r1"};
        // The second number is the place the song ends up in: u0 leaves place 0, the others close
        // up, and it stands at place 2, after u1 and u2.
        QTest::newRow("move upcoming 0 to 2 of four")
            << QStringList{"a", "u0", "u1", "u2", "u3"} << "a" << QStringList() << QStringList{"move 0 2"}
            << QStringList{"a", "u1", "u2", "u0", "u3"} << 0 << QStringList();
        // After "add x" the upcoming songs are x, r1, r2. Moving 1 to 9 takes r1 to the last
        // place, 2, which gives x, r2, r1.
        QTest::newRow("a move past the end is clamped; autoplay marks move along")
            << QStringList{"a"} << "a" << QStringList{"r1", "r2"} << QStringList{"add x", "move 1 9"}
            << QStringList{"a", "x", "r2", "r1"} << 0 << QStringList{"r1", "r2"};
        // With "a" current the upcoming songs are b and c, so 0 and 1 are valid; 2 is the first
        // place past the end. A source out of range is ignored, while a target past the end is
        // clamped as in the row above.
        QTest::newRow("moves and removals out of range do nothing")
            << abc << "a" << QStringList() << QStringList{"move 2 0", "move -1 0", "remove 2", "remove -1"} << abc << 0
            << QStringList();
        // Upcoming is b, r1, r2, so place 1 is r1.
        QTest::newRow("remove drops the song and its mark")
            << QStringList{"a", "b"} << "a" << QStringList{"r1", "r2"} << QStringList{"remove 1"}
            << QStringList{"a", "b", "r2"} << 0 << QStringList{"r2"};
        // The current song is at index 1, so c, d and the autoplay song r1 go, while the already
        // played a stays and the index still fits.
        QTest::newRow("clear keeps the songs up to the current one")
            << QStringList{"a", "b", "c", "d"} << "b" << QStringList{"r1"} << QStringList{"clear"} << QStringList{"a", "b"} << 1
            << QStringList();
        // The two copies share an id, so the index must tell them apart. Upcoming is b, a; moving
        // 1 to 0 gives a, a, b, and the index stays 0.
        QTest::newRow("the current song's later copy moves; the current one stays")
            << QStringList{"a", "b", "a"} << "a" << QStringList() << QStringList{"move 1 0"} << QStringList{"a", "a", "b"} << 0
            << QStringList();
        // The first "a" is current at index 1, so upcoming is c, a, and place 1 means queue index
        // 3.
        QTest::newRow("the current song's later copy removed; the current one stays")
            << QStringList{"b", "a", "c", "a"} << "a" << QStringList() << QStringList{"remove 1"} << QStringList{"b", "a", "c"}
            << 1 << QStringList();
        QTest::newRow("outside the queue: every song is upcoming and moves")
            << abc << "x" << QStringList() << QStringList{"move 0 2"} << QStringList{"b", "c", "a"} << -1 << QStringList();
        QTest::newRow("outside the queue: remove takes from the start")
            << abc << "x" << QStringList() << QStringList{"remove 0"} << QStringList{"b", "c"} << -1 << QStringList();
        // Clear leaves all three songs, although move and remove treat them as upcoming in this
        // same state.
        QTest::newRow("outside the queue: clear does nothing")
            << abc << "x" << QStringList() << QStringList{"clear"} << abc << -1 << QStringList();
        // The old queue a, b, c is replaced, not extended: x becomes index 0 and y follows it.
        QTest::newRow("outside the queue: adding gives the current song a queue of its own")
            << abc << "x" << QStringList() << QStringList{"add y"} << QStringList{"x", "y"} << 0 << QStringList();
        // The first call builds x, y. The second puts z right after x, so the song asked for last
        // plays first.
        QTest::newRow("outside the queue: play next too")
            << abc << "x" << QStringList() << QStringList{"next y", "next z"} << QStringList{"x", "z", "y"} << 0 << QStringList();
        QTest::newRow("autoplay off drops its upcoming songs and keeps the user's")
            << QStringList{"a"} << "a" << QStringList{"r1", "r2"} << QStringList{"add x", "autoplay off"} << QStringList{"a", "x"}
            << 0 << QStringList();
        // b is already queued and the second r1 repeats the first, so both are skipped. b also
        // stays unmarked, because the user queued it.
        QTest::newRow("radio appends only songs not yet queued")
            << QStringList{"a", "b"} << "a" << QStringList{"b", "r1", "r1", "r2"} << QStringList() << QStringList{"a", "b", "r1", "r2"}
            << 0 << QStringList{"r1", "r2"};
    }

    // Starts the current song, adds the radio songs, runs the edits in order and then compares the
    // whole outcome. No edit may change the current song or stop it playing, so both are checked
    // for every row.
    void queueEdits()
    {
        QFETCH(QStringList, queue);
        QFETCH(QString, current);
        QFETCH(QStringList, radio);
        QFETCH(QStringList, edits);
        QFETCH(QStringList, expected);
        QFETCH(int, index);
        QFETCH(QStringList, autoAdded);

        Rig rig;
        // indexOf() gives the first copy of the current song, or -1 for the rows where it stands
        // outside the queue.
        rig.start(Rig::song(current), Rig::songs(queue), queue.indexOf(current));
        if (!radio.isEmpty())
            rig.player->appendRadioTracks(Rig::songs(radio));
        for (const QString &edit : std::as_const(edits)) {
            // The first word picks the call, except for "autoplay off", which is matched whole. An
            // edit that matches no branch does nothing, so a new command needs a branch here.
            const QStringList words = edit.split(' ');
            if (words.at(0) == "add")
                rig.player->addToQueue(Rig::song(words.at(1)));
            else if (words.at(0) == "next")
                rig.player->playNext(Rig::song(words.at(1)));
            else if (words.at(0) == "move")
                rig.player->moveUpcoming(words.at(1).toInt(), words.at(2).toInt());
            else if (words.at(0) == "remove")
                rig.player->removeUpcoming(words.at(1).toInt());
            else if (words.at(0) == "clear")
                rig.player->clearUpcoming();
            else if (edit == "autoplay off")
                rig.player->setAutoplay(false);
        }
        QCOMPARE(rig.queueIds(), expected);
        QCOMPARE(rig.player->currentIndex(), index);
        QCOMPARE(rig.current(), current);
        QCOMPARE(rig.player->state(), PlayState::Playing);
        QCOMPARE(sortedIds(rig.player->autoAddedIds()), sorted(autoAdded));
        // Up Next reads the same list with the marks.
        const UpcomingModel &upNext = *rig.player->upcomingModel();
        QCOMPARE(upNext.count(), rig.player->upcoming().size());
        for (int row = 0; row < upNext.count(); ++row) {
            const QModelIndex at = upNext.index(row);
            const Track track = upNext.data(at, UpcomingModel::TrackRole).value<Track>();
            QCOMPARE(track, rig.player->upcoming().at(row));
            // The expected mark is looked up by id, so two copies of one song must show the same
            // mark.
            QCOMPARE(upNext.data(at, UpcomingModel::AutoAddedRole).toBool(), autoAdded.contains(track.id));
        }
    }

    // Up Next keeps the rows of the songs that stay: an edit or the next song inserts, moves,
    // removes or updates only the rows it touches, so a list that shows the queue keeps its place.
    void upNextChangesOnlyTheRowsAnEditTouches()
    {
        Rig rig;
        rig.start(Rig::song("a"), Rig::songs({"a", "b", "c"}), 0);
        const UpcomingModel &upNext = *rig.player->upcomingModel();
        QSignalSpy resets(&upNext, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(&upNext, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&upNext, &QAbstractItemModel::rowsRemoved);
        QSignalSpy moved(&upNext, &QAbstractItemModel::rowsMoved);
        QSignalSpy updated(&upNext, &QAbstractItemModel::dataChanged);
        // Both numbers are the first and last row of the newest signal, after the parent index at
        // 0. The spy must have caught at least one signal, as last() needs an entry.
        const auto rows = [](const QSignalSpy &spy) {
            return qMakePair(spy.last().at(1).toInt(), spy.last().at(2).toInt());
        };
        // Writes the rows as ids, with "*" after a marked one, so order and marks are compared in
        // one go.
        const auto ids = [&upNext] {
            QStringList list;
            for (int row = 0; row < upNext.count(); ++row)
                list << upNext.trackAt(row).id + (upNext.autoAddedAt(row) ? "*" : "");
            return list;
        };

        rig.player->addToQueue(Rig::song("x"));
        QCOMPARE(ids(), QStringList({"b", "c", "x"}));
        QCOMPARE(rows(inserted), qMakePair(2, 2));
        rig.player->moveUpcoming(2, 0);
        QCOMPARE(ids(), QStringList({"x", "b", "c"}));
        QCOMPARE(moved.count(), 1);
        QCOMPARE(rows(moved), qMakePair(2, 2));
        // For rowsMoved the arguments at 3 and 4 are the target parent and row, so x went from row
        // 2 to row 0.
        QCOMPARE(moved.last().at(4).toInt(), 0);
        rig.player->appendRadioTracks(Rig::songs({"r1"}));
        QCOMPARE(ids(), QStringList({"x", "b", "c", "r1*"}));
        QCOMPARE(rows(inserted), qMakePair(3, 3));
        // The next song: its row leaves the top.
        rig.player->next();
        rig.clock.advance(Player::StartCheckMs);
        QCOMPARE(rig.current(), QStringLiteral("x"));
        QCOMPARE(ids(), QStringList({"b", "c", "r1*"}));
        QCOMPARE(rows(removed), qMakePair(0, 0));
        // "Play next" of the radio song: a new row on top, and the old one loses its mark.
        rig.player->playNext(Rig::song("r1"));
        QCOMPARE(ids(), QStringList({"r1", "b", "c", "r1"}));
        QCOMPARE(rows(inserted), qMakePair(0, 0));
        // The new copy on top pushed the old r1 from row 2 to row 3, and the lost mark is reported
        // there as a data change.
        QCOMPARE(updated.last().at(0).value<QModelIndex>().row(), 3);
        // Three insertions in all: x, the radio r1 and the second r1. The one removal is x leaving
        // when it started, and no reset may occur, since a reset would cost a view its scroll
        // place and selection.
        QCOMPARE(inserted.count(), 3);
        QCOMPARE(removed.count(), 1);
        QCOMPARE(resets.count(), 0);
    }

    // With nothing playing and no queue, an added song becomes the queue and starts, instead of
    // waiting behind a current song.
    void addingWithoutASongPlaysIt()
    {
        Rig rig;
        rig.player->addToQueue(Rig::song("q1"));
        rig.clock.advance(Player::StartCheckMs);
        QCOMPARE(rig.current(), QStringLiteral("q1"));
        QCOMPARE(rig.queueIds(), QStringList({"q1"}));
        QCOMPARE(rig.player->state(), PlayState::Playing);
    }

    // Previous goes back a song or restarts the current one depending on the position: 4000 ms
    // restarts, 3900 ms goes back. On the first song there is nothing to go back to, and the file
    // is not opened again.
    void previousAtTheThreshold()
    {
        Rig rig;
        rig.start(Rig::song("a"), Rig::songs({"a", "b"}), 0);
        rig.player->previous();
        QCOMPARE(rig.current(), QStringLiteral("a"));
        QCOMPARE(rig.engine->openCount(), 1);

        // Without a list the present queue a, b is kept, which is why previous can reach a further
        // down.
        rig.start(Rig::song("b"), std::nullopt, 1);
        rig.player->seek(4000);
        // The engine's log length is noted first, so the next check sees just what previous()
        // caused: one jump to 0 and no second opening of the file.
        int mark = rig.callCount();
        rig.player->previous();
        QCOMPARE(rig.current(), QStringLiteral("b"));
        QCOMPARE(rig.engine->calls().mid(mark), QStringList({"playFrom 0"}));
        QCOMPARE(rig.player->positionMs(), 0);

        rig.player->seek(3900);
        rig.player->previous();
        QCOMPARE(rig.current(), QStringLiteral("a"));
        QCOMPARE(rig.player->currentIndex(), 0);
    }

    // The more-songs fetch starts when the last song starts, asks with the last song, and appends
    // its new songs once, marked for Up Next.
    void autoplayAppendsWhenTheLastSongStarts()
    {
        Rig rig;
        MoreSongsSource source;
        source.delayMs = 500;
        rig.player->setMoreSongs(source.callback(rig.clock));
        rig.start(Rig::song("a"), Rig::songs({"a", "b"}), 0);
        // b still follows a, so no request has gone out yet.
        QCOMPARE(source.seeds, QStringList());
        rig.start(Rig::song("b"), std::nullopt, 1);
        QCOMPARE(source.seeds, QStringList({"b"}));
        QVERIFY(rig.player->isFetchingMoreSongs());
        rig.clock.advance(500);
        QCOMPARE(rig.queueIds(), QStringList({"a", "b", "b-r1", "b-r2"}));
        QVERIFY(rig.player->isAutoAdded("b-r1"));
        rig.clock.advance(10000);
        // Two songs now follow b, so ten more seconds bring no second request.
        QCOMPARE(source.seeds.size(), 1);

        // Removing the last upcoming song makes the current one last again: a new fetch.
        rig.player->removeUpcoming(1);
        // The later row went first, so place 0 still means b-r1. This removal leaves nothing after
        // b, and b is asked for again although it was a seed before.
        rig.player->removeUpcoming(0);
        QCOMPARE(source.seeds, QStringList({"b", "b"}));
    }

    // The last song ends while the fetch runs: "Finding more songs like this…" for up to 8 s. A
    // slow source times out and the player stops paused, the late songs are still appended, once;
    // a failing one stops it at once.
    void endOfQueueWaitsForMoreSongs_data()
    {
        QTest::addColumn<qint64>("delayMs");
        QTest::addColumn<bool>("failing");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QStringList>("queue");
        // The fetch starts with the 20 s song, so an answer at 25 s comes 5 s into the wait. One
        // at 40 s comes 20 s after the end, long past the 8 s limit, which runs out at 28 s.
        QTest::newRow("songs within the wait: the next one plays") << qint64(25000) << false << "a-r1" << QStringList{"a", "a-r1", "a-r2"};
        QTest::newRow("a slow source: paused, then appended once") << qint64(40000) << false << "a" << QStringList{"a", "a-r1", "a-r2"};
        QTest::newRow("a failing source: paused when it fails") << qint64(25000) << true << "a" << QStringList{"a"};
    }

    void endOfQueueWaitsForMoreSongs()
    {
        QFETCH(qint64, delayMs);
        QFETCH(bool, failing);
        QFETCH(QString, after);
        QFETCH(QStringList, queue);
        Rig rig;
        MoreSongsSource source;
        source.delayMs = delayMs;
        source.failing = failing;
        rig.player->setMoreSongs(source.callback(rig.clock));
        // The file and the song's own data both give 20 s, so advancing by 20000 reaches the end
        // whichever of them is used.
        rig.engine->setFileDuration(FakeSongFiles::pathFor("a"), 20000);
        rig.start(Rig::song("a", "audius", 20), QList<Track>({Rig::song("a", "audius", 20)}), 0);
        rig.clock.advance(20000);
        QCOMPARE(rig.player->message(), QStringLiteral("Finding more songs like this…"));
        QCOMPARE(rig.player->state(), PlayState::Playing);
        // After the report at half the song, the end.
        QCOMPARE(rig.listens.size(), 2);
        QVERIFY(rig.listens.last().end);

        // Takes the clock to at least 80 s, past both the end of the wait and the slowest answer
        // at 40 s.
        rig.clock.advance(60000);
        QCOMPARE(rig.current(), after);
        QCOMPARE(rig.player->state(), after == "a" ? PlayState::Paused : PlayState::Playing);
        QCOMPARE(rig.player->message(), QString());
        // Compares the first songs alone, because the row that plays on may start another last
        // song and fetch more.
        QCOMPARE(rig.queueIds().mid(0, queue.size()), queue);
        QVERIFY(!rig.notes.filter("Finding more songs").isEmpty());
        QCOMPARE(source.seeds.first(), QStringLiteral("a"));
        // A paused player must not ask again, neither after the timeout nor after the failure, so
        // one request is all there is.
        if (after == "a") {
            QCOMPARE(rig.queueIds(), queue);
            QCOMPARE(source.seeds.size(), 1);
        }
    }

    // Edits while a fetch runs are kept: nothing the user queued is lost or doubled.
    void editsDuringAFetchAreKept()
    {
        Rig rig;
        MoreSongsSource source;
        source.delayMs = 1000;
        // Mixes songs queued before the request (b), songs queued while it runs (x, y) and a
        // repeat (r1), so each reason to skip a song occurs.
        source.answer = QStringList{"y", "b", "r1", "r1", "x", "r2"};
        rig.player->setMoreSongs(source.callback(rig.clock));
        rig.start(Rig::song("b"), Rig::songs({"a", "b"}), 1);
        QVERIFY(rig.player->isFetchingMoreSongs());
        rig.player->addToQueue(Rig::song("x"));
        rig.player->addToQueue(Rig::song("y"));
        rig.player->addToQueue(Rig::song("z"));
        // Upcoming is x, y, z. The move makes it y, x, z, and removing place 2 drops z.
        rig.player->moveUpcoming(1, 0);
        rig.player->removeUpcoming(2);
        QCOMPARE(rig.queueIds(), QStringList({"a", "b", "y", "x"}));
        rig.clock.advance(1000);
        // The answer is checked against the queue as it stands on arrival, not as it was when the
        // request went out: y, b, x and the second r1 fall away, leaving r1 and r2.
        QCOMPARE(rig.queueIds(), QStringList({"a", "b", "y", "x", "r1", "r2"}));
        QCOMPARE(sortedIds(rig.player->autoAddedIds()), QStringList({"r1", "r2"}));
        QCOMPARE(source.seeds.size(), 1);
    }

    // A new queue makes a running fetch void; the new queue gets its own.
    void aNewQueueVoidsTheFetch()
    {
        Rig rig;
        MoreSongsSource source;
        source.delayMs = 1000;
        rig.player->setMoreSongs(source.callback(rig.clock));
        rig.start(Rig::song("a"), Rig::songs({"a"}), 0);
        rig.start(Rig::song("c"), Rig::songs({"b", "c"}), 1);
        // The answer for a has come due by now, yet none of its songs may be queued. The songs for
        // c need the second advance.
        rig.clock.advance(1000);
        QCOMPARE(rig.queueIds(), QStringList({"b", "c"}));
        QCOMPARE(source.seeds, QStringList({"a", "c"}));
        rig.clock.advance(1000);
        QCOMPARE(rig.queueIds(), QStringList({"b", "c", "c-r1", "c-r2"}));
    }
};

// Runs on a QCoreApplication, so no display is needed. The moc file is included below because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(PlayerQueueTest)
#include "player_queue_test.moc"
