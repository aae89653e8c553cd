// What Up Next lists and does, over a real Player on a fake engine and a manual clock.

#include "player/player.h"
#include "support/manual_clock.h"
#include "support/playback/fake_audio_engine.h"
#include "support/playback/fake_song_files.h"
#include "ui/nowplaying/up_next_rows.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

Track song(const QString &id)
{
    Track track;
    track.id = id;
    track.title = QStringLiteral("Song ") + id;
    track.artist = QStringLiteral("Artist");
    track.duration = 200;
    return track;
}

QList<Track> songs(int count)
{
    QList<Track> list;
    for (int i = 0; i < count; ++i)
        list.append(song(QString::number(i)));
    return list;
}

struct Playing
{
    explicit Playing(const QList<Track> &queue, int index = 0)
    {
        auto engine = std::make_unique<FakeAudioEngine>(clock);
        engine->setDefaultDuration(200000);
        player = std::make_unique<Player>(clock, std::move(engine), std::make_unique<FakeSongFiles>(), 0.8, std::nullopt);
        player->setAutoplay(false);
        player->play(queue.at(index), queue, index);
        clock.advance(1000);
        rows.setPlayer(player.get());
        rows.setCurrentTrackId(queue.at(index).id);
    }

    QStringList titles() const
    {
        QStringList list;
        for (int row = 0; row < rows.rowCount(); ++row)
            list << rows.data(rows.index(row), UpNextRows::TrackRole).value<Track>().id;
        return list;
    }

    ManualClock clock;
    std::unique_ptr<Player> player;
    UpNextRows rows;
};

} // namespace

class UpNextRowsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aDropGapMapsToThePlaceAfterTheMove_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("gap");
        QTest::addColumn<int>("place");
        // Five rows; gap g lies above row g, gap 5 below the last.
        QTest::newRow("row 0 just below row 1") << 0 << 2 << 1;
        QTest::newRow("row 0 below the last") << 0 << 5 << 4;
        QTest::newRow("row 2 to the top") << 2 << 0 << 0;
        QTest::newRow("row 3 above row 1") << 3 << 1 << 1;
        QTest::newRow("its own gap above") << 2 << 2 << 2;
        QTest::newRow("its own gap below") << 2 << 3 << 2;
        QTest::newRow("past the end") << 1 << 9 << 4;
        QTest::newRow("before the start") << 4 << -3 << 0;
    }

    void aDropGapMapsToThePlaceAfterTheMove()
    {
        QFETCH(int, from);
        QFETCH(int, gap);
        QFETCH(int, place);
        QCOMPARE(UpNextRows::placeAfterDrop(from, gap, 5), place);
    }

    void droppingTheThirdSongFirstMovesItInThePlayersQueue()
    {
        Playing playing(songs(5));
        QCOMPARE(playing.titles(), QStringList({"1", "2", "3", "4"}));
        QCOMPARE(playing.rows.drop(2, 0), 0);
        QCOMPARE(playing.titles(), QStringList({"3", "1", "2", "4"}));
        // Dropped into its own place: nothing moves.
        QSignalSpy moved(playing.player.get(), &PlayerInterface::queueChanged);
        QCOMPARE(playing.rows.drop(1, 2), -1);
        QCOMPARE(moved.count(), 0);
        // Down below the next row.
        QCOMPARE(playing.rows.drop(0, 2), 1);
        QCOMPARE(playing.titles(), QStringList({"1", "3", "2", "4"}));
        // And the Player plays it next.
        playing.player->next();
        playing.clock.advance(1000);
        QCOMPARE(playing.player->currentTrackId(), QStringLiteral("1"));
    }

    void sixtyRowsShowAndTheHeaderCountsThemAll()
    {
        Playing playing(songs(66));
        QCOMPARE(playing.rows.upcomingCount(), 65);
        QCOMPARE(playing.rows.rowCount(), 60);
        QCOMPARE(playing.rows.countText(), QStringLiteral("65 songs"));
        QCOMPARE(playing.titles().last(), QStringLiteral("60"));
        QCOMPARE(UpNextRows::countLabel(1), QStringLiteral("1 song"));
        QCOMPARE(UpNextRows::countLabel(0), QString());
    }

    void aSongQueuedTwiceGetsTwoKeys()
    {
        QList<Track> queue = songs(3);
        queue.append(song(QStringLiteral("1")));
        Playing playing(queue);
        QCOMPARE(playing.rows.rowKeyAt(0), QStringLiteral("1#0"));
        QCOMPARE(playing.rows.rowKeyAt(2), QStringLiteral("1#1"));
        playing.rows.remove(2);
        QCOMPARE(playing.titles(), QStringList({"1", "2"}));
    }

    void tappingARowPlaysItWhereItStands()
    {
        Playing playing(songs(5));
        playing.rows.play(2);
        playing.clock.advance(1000);
        QCOMPARE(playing.player->currentTrackId(), QStringLiteral("3"));
        QCOMPARE(playing.player->currentIndex(), 3);
        QCOMPARE(playing.player->queueLength(), 5);
        playing.rows.setCurrentTrackId(QStringLiteral("3"));
        QCOMPARE(playing.titles(), QStringList({"4"}));

        playing.rows.clear();
        QCOMPARE(playing.rows.rowCount(), 0);
        QCOMPARE(playing.rows.countText(), QString());
    }

    void aSongNotAtThePlayersPlaceHasNothingUpcoming()
    {
        Playing playing(songs(4));
        playing.rows.setCurrentTrackId(QStringLiteral("elsewhere"));
        QCOMPARE(playing.rows.rowCount(), 0);
        QCOMPARE(playing.rows.upcomingCount(), 0);
        QCOMPARE(playing.rows.drop(0, 2), -1);
    }
};

QTEST_GUILESS_MAIN(UpNextRowsTest)
#include "up_next_rows_test.moc"
