/*
 * Checks how one page of the genre feed is put together from a genre radio and the weekly and
 * monthly feeds, using fake sources that record their calls and can be told to fail. The tests
 * cover which sources are asked, when a failure reaches the caller, and how songs are merged,
 * ordered, hidden and marked as shown. A new data folder and seen tracker precede each test, so
 * marks do not carry over, while the clock is shared and keeps any time added to it.
 */
#include "core/appdata/app_data_folder.h"
#include "core/appdata/json_files.h"
#include "core/records/song_keys.h"
#include "support/manual_clock.h"
#include "platform/protect/data_protector.h"
#include "services/recommendations/genre_feed_page.h"
#include "services/recommendations/seen_tracker.h"

#include "support/fakes/recommendations/fake_recommendation_sources.h"
#include "support/temp_app_data.h"

#include <QDir>
#include <QTest>

#include <stdexcept>

namespace {

// Holds the outcome of a task: on a failure the error is set and songs stays empty, since the
// assignment is never reached.
struct Attempt {
    QList<Track> songs;
    std::optional<QString> error;
};

// QCoro's waitFor never returns from a task that throws; the failure is caught in here.
QCoro::Task<Attempt> attempt(QCoro::Task<QList<Track>> task)
{
    Attempt result;
    try {
        result.songs = co_await std::move(task);
    } catch (const std::exception &error) {
        result.error = QString::fromUtf8(error.what());
    }
    co_return result;
}

QStringList titlesOf(const QList<Track> &tracks)
{
    QStringList titles;
    for (const Track &track : tracks)
        titles.append(track.title);
    return titles;
}

} // namespace

class GenreFeedPageTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempAppData> m_appData;
    std::unique_ptr<AppDataFolder> m_folder;
    ManualClock m_clock;
    std::unique_ptr<SeenTracker> m_seen;

    // For tests in which no source fails: it waits on the task directly, so a thrown error would
    // hang here. A test that expects a failure goes through attempt instead.
    QList<Track> page(FakeRecommendationSources &fake, bool spotify, const QString &genre, int number,
                      const QSet<QString> &recent = {}, const QSet<QString> &hidden = {})
    {
        return QCoro::waitFor(genreFeedPage(fake.sources(), spotify, m_seen.get(), recent, hidden, genre, number));
    }

private Q_SLOTS:
    // Qt runs this before each test function and each data row. The folder is made before the
    // tracker, which is built on it.
    void init()
    {
        m_appData = std::make_unique<TempAppData>();
        QDir().mkpath(m_appData->appFolder());
        m_folder = std::make_unique<AppDataFolder>(
            m_appData->appFolder(), std::make_shared<DataProtector>(std::vector<QByteArray>{QByteArray(DataProtector::KeySize, 'g')}));
        m_seen = std::make_unique<SeenTracker>(*m_folder, SeenTracker::ExploreFileName, SeenTracker::ExploreWindowDays, m_clock);
    }

    // The page throws only when it has no songs and some source failed. Songs from one source
    // outweigh the failures of others, and an empty page without a failure is a normal result.
    void failsOnlyWhenNoSourceGaveASong_data()
    {
        QTest::addColumn<int>("pageNumber");
        QTest::addColumn<bool>("oneSourceHasSongs");
        QTest::addColumn<bool>("failures");
        QTest::addColumn<bool>("throws");
        QTest::newRow("first page, nothing, a failure") << 0 << false << true << true;
        QTest::newRow("first page, songs from one source") << 0 << true << true << false;
        QTest::newRow("first page, nothing, no failure") << 0 << false << false << false;
        // A failed later page is the feed's failure too, not its end.
        QTest::newRow("later page, nothing, a failure") << 1 << false << true << true;
        QTest::newRow("later page, songs from one source") << 1 << true << true << false;
        QTest::newRow("later page, nothing, no failure") << 1 << false << false << false;
    }

    void failsOnlyWhenNoSourceGaveASong()
    {
        QFETCH(int, pageNumber);
        QFETCH(bool, oneSourceHasSongs);
        QFETCH(bool, failures);
        QFETCH(bool, throws);
        FakeRecommendationSources fake;
        // Feeds are addressed by song offset at 60 songs a page, the radio by page number: page 1
        // is "@60" for the feeds but "@1" for the radio.
        const QString offset = QString::number(pageNumber * 60);
        if (failures) {
            // The monthly feed is left out of the failures, so it can be the one source that still
            // delivers songs.
            fake.failing = {QStringLiteral("genreRadio:Rock@%1").arg(pageNumber), QStringLiteral("feed:Rock@%1/week").arg(offset)};
        }
        if (oneSourceHasSongs)
            fake.feedPages.insert(QStringLiteral("Rock@%1/month").arg(offset), recommendationSongs(QStringLiteral("Band"), 3));
        const Attempt result = QCoro::waitFor(
            attempt(genreFeedPage(fake.sources(), true, m_seen.get(), {}, {}, QStringLiteral("Rock"), pageNumber)));
        QCOMPARE(result.error.has_value(), throws);
        if (throws)
            QCOMPARE(*result.error, QStringLiteral("Couldn’t reach the service."));
        const QList<Track> &songs = result.songs;
        QCOMPARE(songs.size(), oneSourceHasSongs ? 3 : 0);
    }

    void asksEverySourceForItsPage_data()
    {
        QTest::addColumn<bool>("spotify");
        QTest::newRow("Spotify linked") << true;
        QTest::newRow("Spotify not linked") << false;
    }

    void asksEverySourceForItsPage()
    {
        QFETCH(bool, spotify);
        FakeRecommendationSources fake;
        page(fake, spotify, QStringLiteral("Pop"), 2);
        // Page 2 starts at offset 2 * 60 = 120. The order of calls is checked as well: the radio
        // first if Spotify is linked, then week, then month.
        QStringList expected{QStringLiteral("feed:Pop@120/week"), QStringLiteral("feed:Pop@120/month")};
        if (spotify)
            expected.prepend(QStringLiteral("genreRadio:Pop@2"));
        QCOMPARE(fake.calls, expected);
    }

    void mergesOrdersMarksAndHides()
    {
        FakeRecommendationSources fake;
        const auto song = [](const QString &title) { return recommendationSong(title, QStringLiteral("Artist ") + title); };
        // Taking one song from each source in turn gives A, D, F, B, C, E, with the second B
        // dropped as a duplicate and H hidden. Songs not met before then keep that order, followed
        // by A, which was already shown, and C, which was played recently.
        fake.genreRadios.insert(QStringLiteral("@0"), {song(QStringLiteral("A")), song(QStringLiteral("B")), song(QStringLiteral("C"))});
        fake.feedPages.insert(QStringLiteral("@0/week"), {song(QStringLiteral("D")), song(QStringLiteral("B")), song(QStringLiteral("E"))});
        fake.feedPages.insert(QStringLiteral("@0/month"), {song(QStringLiteral("F")), song(QStringLiteral("H"))});
        // A was shown an hour ago, C played two days ago, H is hidden.
        m_seen->markShown({songKey(song(QStringLiteral("A")))});
        m_clock.advance(3600000);
        const QList<Track> songs = page(fake, true, QString(), 0, {songKey(song(QStringLiteral("C")))},
                                        {songKey(song(QStringLiteral("H")))});
        QCOMPARE(titlesOf(songs), (QStringList{"D", "F", "B", "E", "A", "C"}));
        // One showing was marked by the test and one by the page itself. Songs on the page are
        // marked at the current time, while the hidden H gets no mark.
        QCOMPARE(m_seen->timesShown(songKey(song(QStringLiteral("A")))), qint64(2));
        QCOMPARE(m_seen->seenAt(songKey(song(QStringLiteral("E")))), std::optional<qint64>(m_clock.nowMs()));
        QVERIFY(!m_seen->seenAt(songKey(song(QStringLiteral("H")))));
        // The marks are already on disk when the page returns, under the lower-case "title|artist"
        // key.
        QVERIFY(readJsonFile(*m_folder, SeenTracker::ExploreFileName).contains("e|artist e"));
    }
};

QTEST_GUILESS_MAIN(GenreFeedPageTest)
#include "genre_feed_page_test.moc"
