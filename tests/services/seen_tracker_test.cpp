#include "core/appdata/app_data_folder.h"
#include "core/appdata/json_files.h"
#include "core/records/song_keys.h"
#include "support/manual_clock.h"
#include "platform/protect/data_protector.h"
#include "services/recommendations/interleave_candidates.h"
#include "services/recommendations/seen_tracker.h"

#include "support/fakes/recommendations/fake_recommendation_sources.h"
#include "support/temp_app_data.h"

#include <QDir>
#include <QTest>

namespace {

constexpr qint64 DayMs = 86400000;

} // namespace

class SeenTrackerTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempAppData> m_appData;
    std::unique_ptr<AppDataFolder> m_folder;
    ManualClock m_clock;

    SeenTracker tracker(int windowDays = 10)
    {
        return SeenTracker(*m_folder, SeenTracker::ExploreFileName, windowDays, m_clock);
    }

private Q_SLOTS:
    void init()
    {
        m_appData = std::make_unique<TempAppData>();
        QDir().mkpath(m_appData->appFolder());
        m_folder = std::make_unique<AppDataFolder>(
            m_appData->appFolder(), std::make_shared<DataProtector>(std::vector<QByteArray>{QByteArray(DataProtector::KeySize, 'k')}));
        m_clock.setNow(1'700'000'000'000);
    }

    void penalty_data()
    {
        QTest::addColumn<qint64>("ageMs");
        QTest::addColumn<int>("times");
        QTest::addColumn<double>("penalty");
        QTest::newRow("shown just now") << qint64(0) << 1 << 1.0;
        QTest::newRow("2 days ago, twice") << 2 * DayMs << 2 << 0.6;
        QTest::newRow("4 days ago, once") << 4 * DayMs << 1 << 0.25;
        QTest::newRow("extra showings cap at 0.4") << qint64(0) << 9 << 1.4;
    }

    void penalty()
    {
        QFETCH(qint64, ageMs);
        QFETCH(int, times);
        QFETCH(double, penalty);
        SeenTracker seen = tracker(21);
        for (int i = 0; i < times; ++i)
            seen.markShown({QStringLiteral("a|b")});
        m_clock.advance(ageMs);
        QVERIFY(qAbs(seen.seenPenalty(QStringLiteral("a|b")) - penalty) < 1e-9);
        QCOMPARE(seen.seenPenalty(QStringLiteral("never|shown")), 0.0);
        QCOMPARE(seen.timesShown(QStringLiteral("a|b")), qint64(times));
    }

    void fileKeepsTheWindowAcrossStarts()
    {
        {
            SeenTracker seen = tracker();
            seen.markShown({QStringLiteral("old|song")});
            m_clock.advance(3 * DayMs);
            seen.markShown({QStringLiteral("new|song"), QStringLiteral("new|song")});
        }
        const boost::json::object file = readJsonFile(*m_folder, SeenTracker::ExploreFileName);
        QCOMPARE(file.at("new|song").as_array().at(1).to_number<qint64>(), 2);
        QCOMPARE(file.at("new|song").as_array().at(0).to_number<qint64>(), m_clock.nowMs());

        // 12 days after the first showing, the next start no longer knows it.
        m_clock.advance(9 * DayMs);
        SeenTracker next = tracker();
        QVERIFY(!next.seenAt(QStringLiteral("old|song")));
        QCOMPARE(next.seenAt(QStringLiteral("new|song")), std::optional<qint64>(m_clock.nowMs() - 9 * DayMs));
        QCOMPARE(next.timesShown(QStringLiteral("new|song")), qint64(2));
    }

    void damagedEntriesAreDropped()
    {
        const qint64 now = m_clock.nowMs();
        boost::json::object file;
        file["good|one"] = boost::json::array{now - 1000.7, 3.9};
        file["three|items"] = boost::json::array{now, 1, 1};
        file["text|items"] = boost::json::array{"x", 1};
        file["not|list"] = 5;
        writeJsonFile(*m_folder, SeenTracker::ExploreFileName, file);
        SeenTracker seen = tracker();
        QCOMPARE(seen.load().size(), 1);
        QCOMPARE(seen.seenAt(QStringLiteral("good|one")), std::optional<qint64>(now - 1001));
        QCOMPARE(seen.timesShown(QStringLiteral("good|one")), qint64(3));

        writeJsonFile(*m_folder, SeenTracker::ExploreFileName, boost::json::array{1, 2});
        QVERIFY(tracker().load().isEmpty());
    }

    void interleave_data()
    {
        QTest::addColumn<QList<QStringList>>("lists");
        QTest::addColumn<QStringList>("shownHoursAgo"); // "title:hours"
        QTest::addColumn<QStringList>("recent");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("round robin, first place wins")
            << QList<QStringList>{{"A", "B", "C"}, {"D", "B"}} << QStringList() << QStringList() << QStringList{"A", "D", "B", "C"};
        QTest::newRow("uneven lengths") << QList<QStringList>{{"A"}, {"B", "C", "D"}, {}} << QStringList() << QStringList()
                                        << QStringList{"A", "B", "C", "D"};
        QTest::newRow("shown songs after new ones, oldest showing first")
            << QList<QStringList>{{"A", "B", "C", "D"}} << QStringList{"A:1", "C:48"} << QStringList()
            << QStringList{"B", "D", "C", "A"};
        QTest::newRow("played lately sorts last, even after a showing an hour ago")
            << QList<QStringList>{{"A", "B", "C"}} << QStringList{"C:1"} << QStringList{"A"} << QStringList{"B", "C", "A"};
        QTest::newRow("nothing") << QList<QStringList>{} << QStringList() << QStringList() << QStringList();
    }

    void interleave()
    {
        QFETCH(QList<QStringList>, lists);
        QFETCH(QStringList, shownHoursAgo);
        QFETCH(QStringList, recent);
        QFETCH(QStringList, expected);
        const auto song = [](const QString &title) { return recommendationSong(title, QStringLiteral("Artist")); };
        SeenTracker seen = tracker();
        const qint64 start = m_clock.nowMs();
        for (const QString &entry : shownHoursAgo) {
            const QStringList parts = entry.split(QLatin1Char(':'));
            m_clock.setNow(start - parts.at(1).toLongLong() * 3600000);
            seen.markShown({songKey(song(parts.at(0)))});
        }
        m_clock.setNow(start);
        QList<QList<Track>> trackLists;
        for (const QStringList &titles : lists) {
            QList<Track> tracks;
            for (const QString &title : titles)
                tracks.append(song(title));
            trackLists.append(tracks);
        }
        QSet<QString> recentKeys;
        for (const QString &title : recent)
            recentKeys.insert(songKey(song(title)));
        QStringList titles;
        for (const Track &track : interleaveCandidates(trackLists, seen, recentKeys))
            titles.append(track.title);
        QCOMPARE(titles, expected);
    }
};

QTEST_GUILESS_MAIN(SeenTrackerTest)
#include "seen_tracker_test.moc"
