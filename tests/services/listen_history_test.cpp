/*
 * Drives a listen history backed by a JSON file in a temporary app folder. Listens go in through
 * add(), and the tests read back the event list, the counter of listens since the last mix refresh
 * and the stored file. List and counter are checked side by side because they can part: the cap of
 * 400 trims the list but not the counter, and a new history over the same file gets the list back
 * while its counter starts at 0.
 */
#include "core/appdata/json_files.h"
#include "core/records/song_keys.h"
#include "services/stats/listen_history.h"
#include "platform/protect/data_protector.h"
#include "support/records/test_records.h"

#include "support/temp_app_data.h"

#include <QDir>
#include <QTest>

namespace {

// An empty title leaves the choice to testSong's own default. Tests that depend on which listens
// count as the same song pass a title, since the id alone does not decide that.
Track song(const QString &id, const QString &title = QString())
{
    if (title.isEmpty())
        return testSong(id, {.artist = QStringLiteral("Artist")});
    return testSong(id, {.title = title, .artist = QStringLiteral("Artist")});
}

const QDateTime Start = QDateTime::fromMSecsSinceEpoch(1'767'000'000'000);

// appData has to stay declared above folder: members are initialised in declaration order, and
// folder is built from appData's path.
struct Folder {
    Folder()
        : folder(appData.appFolder(), std::make_shared<DataProtector>(std::vector<QByteArray>{QByteArray(DataProtector::KeySize, 'h')}))
    {
        QDir().mkpath(appData.appFolder());
    }
    // Reads the file itself rather than a history's memory. -1 means that no list has been stored,
    // which a plain 0 could not tell from a stored empty list.
    qsizetype storedListens() const
    {
        const auto json = readJsonFile(folder, ListenHistory::FileName);
        return json.contains("listens") ? qsizetype(json.at("listens").as_array().size()) : -1;
    }
    TempAppData appData;
    AppDataFolder folder;
};

} // namespace

class ListenHistoryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The limit for a stopped song is 3000 ms, itself included. Reaching the end lifts the limit,
    // so a track shorter than three seconds can still count.
    void shortListensCountOnlyWhenTheSongEnded_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<bool>("end");
        QTest::addColumn<bool>("kept");
        QTest::newRow("2999 ms, stopped") << qint64(2999) << false << false;
        QTest::newRow("2999 ms, ended") << qint64(2999) << true << true;
        QTest::newRow("3000 ms, stopped") << qint64(3000) << false << true;
    }
    void shortListensCountOnlyWhenTheSongEnded()
    {
        QFETCH(qint64, ms);
        QFETCH(bool, end);
        QFETCH(bool, kept);
        Folder folder;
        ListenHistory history(folder.folder);
        QCOMPARE(history.add(song("1"), end, ms, Start), kept);
        QCOMPARE(history.events().size(), kept ? 1 : 0);
        QCOMPARE(history.listensSinceMixRefresh(), kept ? 1 : 0);
        QCOMPARE(folder.storedListens(), kept ? 1 : -1);
    }

    void aRepeatedReportReplacesTheListenWithinTheNewestFive()
    {
        Folder folder;
        ListenHistory history(folder.folder);
        history.add(song("1", "Wave"), false, 10'000, Start);
        // The same song under another id, same start: the same listen reported again.
        history.add(song("2", " WAVE "), true, 200'000, Start);
        QCOMPARE(history.events().size(), 1);
        // The replacement takes the later report's values, 200'000 ms and ended, while the counter
        // stays at 1. Otherwise one listen reported twice would bring the next mix refresh closer.
        QCOMPARE(history.events().constFirst().ms, 200'000);
        QVERIFY(history.events().constFirst().end);
        QCOMPARE(history.listensSinceMixRefresh(), 1);

        history.add(song("1", "Wave"), true, 200'000, Start.addSecs(600)); // another start: new listen
        QCOMPARE(history.events().size(), 2);
        // Two listens plus these five make seven. The newest five are then exactly the ones added
        // here, so the report for Start has left the range that is searched for a repeat.
        for (int i = 0; i < 5; ++i)
            history.add(song(QString::number(10 + i)), true, 100'000, Start.addSecs(1200 + i * 300));
        // The first report now lies six places back: appended, not replaced.
        history.add(song("1", "Wave"), true, 250'000, Start);
        QCOMPARE(history.events().size(), 8);
        QCOMPARE(history.listensSinceMixRefresh(), 8);
    }

    void songsPlayedWithinCountsWholeDaysBack()
    {
        Folder folder;
        ListenHistory history(folder.folder);
        const QDateTime now = Start.addDays(30);
        // One second beyond the seven-day limit. It is out for 7 days and in again for 8, where
        // all four songs are found.
        history.add(song("old", "Old"), true, 200'000, now.addDays(-7).addSecs(-1));
        history.add(song("edge", "Edge"), true, 200'000, now.addDays(-7));
        history.add(song("recent", "Recent"), true, 200'000, now.addDays(-6));
        history.add(song("future", "Future"), true, 200'000, now.addDays(1));
        const QSet<QString> week = history.songsPlayedWithin(7, now);
        // Later than exactly seven days ago: the listen at the boundary is out.
        QCOMPARE(week, (QSet<QString>{songKey(song("recent", "Recent")), songKey(song("future", "Future"))}));
        QCOMPARE(history.songsPlayedWithin(8, now).size(), 4);
        // With 0 days the limit is the given moment itself. Two days on, even the "future" listen
        // lies before it, so nothing is left.
        QVERIFY(history.songsPlayedWithin(0, now.addDays(2)).isEmpty());
    }

    void theHistoryKeeps400AndTheFileToo()
    {
        Folder folder;
        {
            ListenHistory history(folder.folder);
            // Ids run from 0 to 400, one more than fits. The oldest, "0", is dropped, so the list
            // begins with "1" and ends with "400".
            for (int i = 0; i < 401; ++i)
                history.add(song(QString::number(i)), true, 100'000, Start.addSecs(i * 300));
            QCOMPARE(history.events().size(), 400);
            QCOMPARE(history.events().constFirst().track.id, QStringLiteral("1"));
            QCOMPARE(history.listensSinceMixRefresh(), 401);
        }
        QCOMPARE(folder.storedListens(), 400);
        ListenHistory reloaded(folder.folder);
        QCOMPARE(reloaded.events().size(), 400);
        QCOMPARE(reloaded.events().constLast().track.id, QStringLiteral("400"));
        QCOMPARE(reloaded.events().constLast().at, Start.addSecs(400 * 300));
        QCOMPARE(reloaded.listensSinceMixRefresh(), 0);
    }

    void oddEntriesOfTheFileAreDropped()
    {
        Folder folder;
        // An entry survives if its track is an object, so "b" and the bare 7 go. Fields of the
        // wrong type don't cost the entry: 5.9 is cut to 5 ms, "x" becomes 0 and the number 1 is
        // not taken for true.
        writeJsonFile(folder.folder, ListenHistory::FileName,
                      boost::json::parse(R"({"listens":[{"track":{"id":"a"},"at":5.9,"ms":"x","end":1},{"track":"b"},7,{"track":{"id":"c"}}]})"));
        const QList<ListenEvent> events = ListenHistory::load(folder.folder);
        QCOMPARE(events.size(), 2);
        QCOMPARE(events[0].at.toMSecsSinceEpoch(), 5);
        QCOMPARE(events[0].ms, 0);
        QVERIFY(!events[0].end);
        QCOMPARE(events[1].track.id, QStringLiteral("c"));
        // A "listens" value that is not an array gives an empty history, not an error.
        writeJsonFile(folder.folder, ListenHistory::FileName, boost::json::parse(R"({"listens":{}})"));
        QVERIFY(ListenHistory::load(folder.folder).isEmpty());
    }
};

QTEST_GUILESS_MAIN(ListenHistoryTest)
#include "listen_history_test.moc"
