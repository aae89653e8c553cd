/*
 * Runs LyricsService against a fake LRCLIB on a local server, a temporary folder and a clock moved
 * by hand. A lookup tries memory, then the song's cache file, then up to three requests: a get, a
 * search by title and artist, and a free search. The tests watch the answer, the number of
 * requests and the bytes on disk together, since an empty answer alone does not tell "known to
 * have no lyrics" from "could not ask". The service address comes from the environment, so a test
 * that changes it creates a new service afterwards.
 */
#include "services/lyrics/lyrics_service.h"
#include "support/records/test_records.h"

#include "support/manual_clock.h"
#include "services/lyrics/indic_romanizer.h"
#include "services/lyrics/lyrics_cache_file.h"
#include "services/lyrics/lyrics_matching.h"

#include "support/fakes/lrclib/fake_lrclib.h"
#include "support/queued_work.h"
#include "support/stall_server.h"
#include "support/task_probe.h"
#include "support/temp_app_data.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QUrlQuery>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <memory>

namespace {

// The id defaults to the same value for each song, which is harmless here: the service tells songs
// apart by the key made from title, artist and duration.
Track song(const QString &title, const QString &artist, qint64 duration, const QString &id = QStringLiteral("s1"))
{
    return testSong(id, {.title = title, .artist = artist, .seconds = duration});
}

// Keeps the order in which the parameters were sent, so comparing the list also shows that no
// further parameter went along.
QStringList queryKeys(const FakeServer::Request &request)
{
    QStringList keys;
    for (const auto &[key, value] : QUrlQuery(request.query).queryItems())
        keys << key;
    return keys;
}

FakeServer::Response list(const QList<boost::json::object> &records)
{
    boost::json::array array;
    for (const auto &record : records)
        array.push_back(record);
    return FakeServer::Response::json(QByteArray::fromStdString(boost::json::serialize(array)));
}

// The body is valid JSON, so what the service reacts to is the status code and not a parse error.
FakeServer::Response status(int code)
{
    return FakeServer::Response::json("{\"error\":\"down\"}", code);
}

const QString HelloLrc = QStringLiteral("[00:01.00]Hello there\n[00:03.00]General");
const QString HindiWords = QStringLiteral("कुछ तो है");
const QString PunjabiWords = QStringLiteral("ਸਤਿ ਸ੍ਰੀ ਅਕਾਲ");

} // namespace

class LyricsServiceTest : public QObject
{
    Q_OBJECT

private:
    // Members are destroyed from the last to the first, so the service goes before the clock and
    // the server it works with. cleanup() keeps the same order by hand.
    std::unique_ptr<TempAppData> m_appData;
    std::unique_ptr<FakeLrclib> m_fake;
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<LyricsService> m_service;

    QString folder() const { return m_appData->path(QStringLiteral("Tallowen/lyrics")); }
    QString fileOf(const Track &track) const { return folder() + QLatin1Char('/') + lyricsCacheKey(track) + QStringLiteral(".json"); }
    // Gives an empty array if the file can't be opened, so a missing entry shows up as a failed
    // comparison.
    QByteArray contentOf(const Track &track) const
    {
        QFile file(fileOf(track));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Places an entry on disk before the service has asked for the song. A failing QVERIFY returns
    // from this helper but not from the calling test, which runs on although it is marked as
    // failed.
    void writeEntry(const Track &track, const QByteArray &content) const
    {
        QDir().mkpath(folder());
        QFile file(fileOf(track));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    int requests() const { return m_fake->server().requestCount(); }
    // Stands in for a restart of the app: memory is empty while folder and clock stay. The new
    // service is built before the assignment destroys the old one, so for a moment both exist.
    void newService() { m_service = std::make_unique<LyricsService>(folder(), *m_clock); }

    // Starts a lookup and returns at once, for tests that look at the service while the lookup is
    // still running.
    std::shared_ptr<TaskProbe<std::optional<Lyrics>>> start(const Track &track)
    {
        return startProbe(m_service->lyricsFor(track));
    }
    // Runs the event loop until the lookup ends, for at most 10 s of real time.
    std::optional<Lyrics> lookup(const Track &track)
    {
        auto probe = start(track);
        if (!QTest::qWaitFor([&] { return probe->done; }, 10000))
            qWarning("lookup did not finish");
        // The outer optional is empty while the lookup is unfinished, the inner one if there are
        // no lyrics. Both become nullopt here, so the warning above is what tells a timeout from a
        // real "none".
        return probe->value.value_or(std::nullopt);
    }

private Q_SLOTS:
    void init()
    {
        m_appData = std::make_unique<TempAppData>();
        m_fake = std::make_unique<FakeLrclib>();
        // A new fake comes with songs of its own. Emptying it means that a test finds just the
        // records it adds.
        m_fake->setRecords({});
        m_fake->exportEnvironment();
        // A fixed noon, so the time written into "not found" entries can be compared as text and
        // ages can be counted exactly.
        m_clock = std::make_unique<ManualClock>(QDateTime(QDate(2026, 6, 10), QTime(12, 0), Qt::LocalTime).toMSecsSinceEpoch());
        newService();
    }

    void cleanup()
    {
        // The service goes first, while its server and clock still exist. The variable is cleared
        // so that the address of a stopped server does not reach the next test.
        m_service.reset();
        m_fake.reset();
        qunsetenv("TALLOWEN_LRCLIB_URL");
        m_clock.reset();
        m_appData.reset();
    }

    void foundLyricsAreCachedInMemoryAndOnDisk()
    {
        m_fake->addRecord(FakeLrclib::record(QStringLiteral("Hello"), QStringLiteral("Virev"), 295, HelloLrc, QStringLiteral("Hello there\nGeneral")));
        // Title and artist differ from the record on purpose. The lookup has to clean them to
        // "Hello" and "Virev", as the queries below show.
        const Track track = song(QStringLiteral("Virev - Hello (Official Video)"), QStringLiteral("Virev feat. Other"), 295);

        const std::optional<Lyrics> lyrics = lookup(track);
        QVERIFY(lyrics);
        QVERIFY(lyrics->synced);
        QCOMPARE(lyrics->lines, (LyricLines{{1000, QStringLiteral("Hello there")}, {3000, QStringLiteral("General")}}));

        const auto get = m_fake->server().requestsTo(FakeLrclib::getPath());
        // One request is enough: the get answers with timed words in Latin letters, so there is
        // nothing a search could improve.
        QCOMPARE(requests(), 1);
        QCOMPARE(queryKeys(get[0]), (QStringList{"track_name", "artist_name", "duration"}));
        QCOMPARE(get[0].queryItem(QStringLiteral("track_name")), QStringLiteral("Hello"));
        QCOMPARE(get[0].queryItem(QStringLiteral("artist_name")), QStringLiteral("Virev"));
        QCOMPARE(get[0].queryItem(QStringLiteral("duration")), QStringLiteral("295"));
        QCOMPARE(get[0].header("user-agent"), QByteArray("Tallowen/0.2 (personal music app)"));

        QCOMPARE(contentOf(track), QByteArray("{\"synced\":\"[00:01.00]Hello there\\n[00:03.00]General\","
                                              "\"plain\":\"Hello there\\nGeneral\",\"instrumental\":false,\"v\":3}"));
        // No half-written helper file may stay beside the entry, and neither the group nor others
        // may read the entry itself.
        QVERIFY(!QFile::exists(fileOf(track) + QStringLiteral(".tmp")));
        QCOMPARE(QFile::permissions(fileOf(track)) & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
        QVERIFY(m_service->hasCachedLyrics(track));
        QCOMPARE(m_service->cachedLyrics(track), lyrics);
        QVERIFY(!m_service->isPending(track));

        // Memory first, then the file: neither asks LRCLIB again.
        QCOMPARE(lookup(track), lyrics);
        newService();
        // hasCachedLyrics() looks at memory alone: the file exists, yet a new service says no
        // until a lookup has read it.
        QVERIFY(!m_service->hasCachedLyrics(track));
        QCOMPARE(lookup(track), lyrics);
        QCOMPARE(requests(), 1);
    }

    // LRCLIB takes a duration of 1 to 3600 s and refuses others with a 400; a longer song (an
    // Audius live set) is looked up without one, and the outcome is kept like any other.
    void durationsOutsideLrclibsRangeAreLeftOut_data()
    {
        QTest::addColumn<qint64>("duration");
        QTest::addColumn<QString>("sent");
        QTest::newRow("an hour") << qint64(3600) << "3600";
        QTest::newRow("one second") << qint64(1) << "1";
        // The null string marks rows where the parameter must be missing altogether.
        QTest::newRow("past an hour") << qint64(3601) << QString();
        QTest::newRow("a long live set") << qint64(5265) << QString();
    }

    void durationsOutsideLrclibsRangeAreLeftOut()
    {
        QFETCH(qint64, duration);
        QFETCH(QString, sent);
        const Track track = song(QStringLiteral("Block Party (Live Set)"), QStringLiteral("Virev"), duration);
        QCOMPARE(lookup(track), std::nullopt);
        const auto get = m_fake->server().requestsTo(FakeLrclib::getPath());
        QCOMPARE(get.size(), 1);
        QCOMPARE(get[0].queryItem(QStringLiteral("duration")), sent);
        // queryItem() gives an empty text for a missing parameter and for an empty one. This line
        // tells the two apart.
        QCOMPARE(QUrlQuery(get[0].query).hasQueryItem(QStringLiteral("duration")), !sent.isNull());
        // Every request was answered: the song is known to have no lyrics, on disk and in memory.
        QVERIFY(contentOf(track).startsWith("{\"none\":true"));
        QVERIFY(m_service->hasCachedLyrics(track));
        const int asked = requests();
        QCOMPARE(lookup(track), std::nullopt);
        QCOMPARE(requests(), asked);
    }

    void chartSongsHaveNoLyrics()
    {
        Track track = song(QStringLiteral("Hello"), QStringLiteral("Virev"), 200);
        track.source = QStringLiteral("chart");
        auto probe = start(track);
        // Done without a turn of the event loop: the source is checked before memory, file or
        // network come into play, and nothing is remembered for the song.
        QVERIFY(probe->done);
        QCOMPARE(*probe->value, std::nullopt);
        QVERIFY(!m_service->hasCachedLyrics(track));
        QVERIFY(!m_service->isPending(track));
        QCOMPARE(requests(), 0);
        QVERIFY(!QDir(folder()).exists());
    }

    void nothingFoundWritesTheNotFoundForm()
    {
        // The get answers 404; the searches find only records of other songs or without words.
        m_fake->addRecord(FakeLrclib::record(QStringLiteral("Hello Other"), QStringLiteral("Nobody"), 200, QString(), QString()));
        // This record has words but another title, and the one above has a fitting title but
        // neither the artist nor words. Neither may be used, so the lookup goes through all its
        // requests.
        m_fake->addRecord(FakeLrclib::record(QStringLiteral("Goodbye"), QStringLiteral("Virev"), 200, HelloLrc, QString()));
        const Track track = song(QStringLiteral("Hello"), QStringLiteral("Virev"), 200);

        QCOMPARE(lookup(track), std::nullopt);
        QCOMPARE(m_fake->server().requestCount(FakeLrclib::getPath()), 1);
        const auto searches = m_fake->server().requestsTo(FakeLrclib::searchPath());
        QCOMPARE(searches.size(), 2);
        QCOMPARE(queryKeys(searches[0]), (QStringList{"track_name", "artist_name"}));
        QCOMPARE(queryKeys(searches[1]), QStringList{"q"});
        // The free search puts the artist in front of the title, both in their cleaned form.
        QCOMPARE(searches[1].queryItem(QStringLiteral("q")), QStringLiteral("Virev Hello"));

        QCOMPARE(contentOf(track), QByteArray("{\"none\":true,\"at\":\"2026-06-10T12:00:00.000\"}"));
        // Having an entry and having lyrics are separate questions. Here the first is true and the
        // second is empty, which means "known to have none" and spares the three requests next
        // time.
        QVERIFY(m_service->hasCachedLyrics(track));
        QCOMPARE(m_service->cachedLyrics(track), std::nullopt);
        QCOMPARE(lookup(track), std::nullopt);
        QCOMPARE(requests(), 3);
    }

    void failedRequestsWriteNothing_data()
    {
        QTest::addColumn<int>("getStatus");
        QTest::addColumn<int>("firstSearchStatus");
        QTest::addColumn<int>("secondSearchStatus");
        QTest::addColumn<QByteArray>("searchBody");
        QTest::newRow("all three fail") << 500 << 500 << 503 << QByteArray();
        QTest::newRow("malformed answers") << 200 << 200 << 200 << QByteArray("{not json");
        // A 404 from the get is a proper answer, "no such record". It is the failed search that
        // leaves the outcome open.
        QTest::newRow("get 404, a search fails") << 404 << 500 << 200 << QByteArray("[]");
        // Both searches answer with an empty list, but the get might have known the song. One
        // failure among the three is enough to keep the result from being stored.
        QTest::newRow("get fails, searches empty") << 429 << 200 << 200 << QByteArray("[]");
    }

    void failedRequestsWriteNothing()
    {
        QFETCH(int, getStatus);
        QFETCH(int, firstSearchStatus);
        QFETCH(int, secondSearchStatus);
        QFETCH(QByteArray, searchBody);
        m_fake->server().route("GET", FakeLrclib::getPath(), FakeServer::Response::json(searchBody.isEmpty() ? "{}" : searchBody, getStatus));
        // Each lookup sends two searches, so odd counts are first searches and even counts second
        // ones. This also holds for the second lookup further down, with counts 3 and 4.
        int searchCount = 0;
        m_fake->server().route("GET", FakeLrclib::searchPath(), [&](const FakeServer::Request &) {
            ++searchCount;
            return FakeServer::Response::json(searchBody, searchCount % 2 == 1 ? firstSearchStatus : secondSearchStatus);
        });
        const Track track = song(QStringLiteral("Hello"), QStringLiteral("Virev"), 200);

        QCOMPARE(lookup(track), std::nullopt);
        QCOMPARE(requests(), 3);
        // An outage must not pass for "no lyrics": no file, no memory entry, and the next call asks again.
        QVERIFY(!QFile::exists(fileOf(track)));
        QVERIFY(!m_service->hasCachedLyrics(track));
        QCOMPARE(lookup(track), std::nullopt);
        QCOMPARE(requests(), 6);
    }

    void timeOutsWriteNothing()
    {
        StallServer stall;
        // The variable has to change before newService(), as the service from init() was created
        // with the address of the fake.
        qputenv("TALLOWEN_LRCLIB_URL", stall.url(QStringLiteral("/lrclib")).toEncoded());
        newService();
        const Track track = song(QStringLiteral("Hello"), QStringLiteral("Virev"), 200);
        auto probe = start(track);
        // One pass per request: the get and both searches. Each has to run into its own timeout
        // before the next one connects, so the clock moves once per pass, and only after the
        // connection is there.
        for (int request = 1; request <= 3; ++request) {
            QVERIFY(QTest::qWaitFor([&] { return stall.connectionCount() >= request; }, 5000));
            runQueuedWork();
            // The lookup must still be open after one or two timeouts, since a request that times
            // out does not end it.
            QVERIFY(!probe->done);
            m_clock->advance(LyricsService::HeadersTimeoutMs);
        }
        QVERIFY(QTest::qWaitFor([&] { return probe->done; }, 5000));
        QCOMPARE(*probe->value, std::nullopt);
        QCOMPARE(stall.connectionCount(), 3);
        QVERIFY(!QFile::exists(fileOf(track)));
        QVERIFY(!m_service->hasCachedLyrics(track));
    }

    void closingWithALookupInFlight()
    {
        StallServer stall;
        qputenv("TALLOWEN_LRCLIB_URL", stall.url(QStringLiteral("/lrclib")).toEncoded());
        newService();
        const Track track = song(QStringLiteral("Hello"), QStringLiteral("Virev"), 200);
        auto first = start(track);
        auto second = start(track);
        // Two callers but one connection: the second has joined the lookup that was already
        // running.
        QVERIFY(QTest::qWaitFor([&] { return stall.connectionCount() == 1; }, 5000));
        // Both callers are answered, no further request starts and nothing is written.
        m_service.reset();
        QVERIFY(QTest::qWaitFor([&] { return first->done && second->done; }, 5000));
        QCOMPARE(*first->value, std::nullopt);
        QCOMPARE(*second->value, std::nullopt);
        // Waits in real time, because a request started by mistake would need a moment to reach
        // the server.
        QTest::qWait(50);
        QCOMPARE(stall.connectionCount(), 1);
        QVERIFY(!QFile::exists(fileOf(track)));
    }

    void notFoundIsTrustedForUnderThreeDays_data()
    {
        QTest::addColumn<qint64>("ageSeconds");
        QTest::addColumn<bool>("asksAgain");
        QTest::newRow("2 days 23 hours") << qint64(2 * 86400 + 23 * 3600) << false;
        QTest::newRow("3 days") << qint64(3 * 86400) << true;
        // A negative age puts the entry a day ahead of the clock, as after the clock was set back.
        // It still counts as fresh.
        QTest::newRow("in the future") << qint64(-86400) << false;
    }

    void notFoundIsTrustedForUnderThreeDays()
    {
        QFETCH(qint64, ageSeconds);
        QFETCH(bool, asksAgain);
        // The record exists on the server, so finding lyrics proves that the service asked, and
        // finding none proves that it trusted the file.
        m_fake->addRecord(FakeLrclib::record(QStringLiteral("Hello"), QStringLiteral("Virev"), 200, HelloLrc, QString()));
        const Track track = song(QStringLiteral("Hello"), QStringLiteral("Virev"), 200);
        const QDateTime written = QDateTime::fromMSecsSinceEpoch(m_clock->nowMs() - ageSeconds * 1000);
        writeEntry(track, LyricsCacheFile::notFoundForm(written));

        const std::optional<Lyrics> lyrics = lookup(track);
        QCOMPARE(requests() > 0, asksAgain);
        QCOMPARE(lyrics.has_value(), asksAgain);
        QVERIFY(m_service->hasCachedLyrics(track));
        // The fresh answer has to replace the expired entry on disk, otherwise the next start
        // would ask once more.
        if (asksAgain)
            QVERIFY(contentOf(track).endsWith("\"v\":3}"));
    }

    // A damaged entry is treated as if there were none: it neither stops the lookup nor passes for
    // "no lyrics", and the answer overwrites it. The last row is valid JSON, but without a
    // readable time its age can't be judged.
    void unreadableFilesAreFetchedAgain_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not JSON") << QByteArray("{\"synced\":");
        QTest::newRow("not an object") << QByteArray("[1,2]");
        QTest::newRow("unreadable time") << QByteArray("{\"none\":true,\"at\":\"soon\"}");
    }

    void unreadableFilesAreFetchedAgain()
    {
        QFETCH(QByteArray, content);
        m_fake->addRecord(FakeLrclib::record(QStringLiteral("Hello"), QStringLiteral("Virev"), 200, HelloLrc, QString()));
        const Track track = song(QStringLiteral("Hello"), QStringLiteral("Virev"), 200);
        writeEntry(track, content);
        QVERIFY(lookup(track));
        QCOMPARE(requests(), 1);
        QVERIFY(contentOf(track).endsWith("\"v\":3}"));
    }

    void oldPunjabiEntriesAreFetchedAgain()
    {
        const Track track = song(QStringLiteral("Sat Sri Akal"), QStringLiteral("Singer"), 180);
        // No "v" field: together with the Gurmukhi text this is what makes the service ask again.
        // The entry with version 2 in the next test holds the same words and is used as it is.
        boost::json::object old;
        old["synced"] = nullptr;
        old["plain"] = PunjabiWords.toStdString();
        old["instrumental"] = false;
        const QByteArray oldContent = QByteArray::fromStdString(boost::json::serialize(old));
        writeEntry(track, oldContent);

        // Every request fails: the old words are still answered, and the file stays as it was.
        m_fake->server().route("GET", FakeLrclib::getPath(), status(500));
        m_fake->server().route("GET", FakeLrclib::searchPath(), status(500));
        const std::optional<Lyrics> fallback = lookup(track);
        QVERIFY(fallback);
        QCOMPARE(fallback->lines, (LyricLines{{0, romanizeIndicLine(PunjabiWords)}}));
        QCOMPARE(requests(), 3);
        QCOMPARE(contentOf(track), oldContent);
        // The old words are not kept in memory. If they were, the second lookup would be answered
        // from there and would not reach LRCLIB.
        QVERIFY(!m_service->hasCachedLyrics(track));

        // Once LRCLIB answers, the entry is replaced.
        m_fake->server().route("GET", FakeLrclib::getPath(), [](const FakeServer::Request &) {
            return FakeServer::Response::json(QByteArray::fromStdString(boost::json::serialize(
                FakeLrclib::record(QStringLiteral("Sat Sri Akal"), QStringLiteral("Singer"), 180, QString(), QStringLiteral("sat sri akal")))));
        });
        QCOMPARE(lookup(track)->lines, (LyricLines{{0, QStringLiteral("sat sri akal")}}));
        QVERIFY(contentOf(track).endsWith("\"v\":3}"));
    }

    void currentEntriesWithPunjabiAreKept()
    {
        const Track track = song(QStringLiteral("Sat Sri Akal"), QStringLiteral("Singer"), 180);
        boost::json::object entry;
        entry["synced"] = nullptr;
        entry["plain"] = PunjabiWords.toStdString();
        entry["instrumental"] = false;
        // Version 2 is below the 3 that is written today, yet a lookup uses it without a request.
        // Removing older forms is left to the purge.
        entry["v"] = 2;
        writeEntry(track, QByteArray::fromStdString(boost::json::serialize(entry)));
        QVERIFY(lookup(track));
        QCOMPARE(requests(), 0);
    }

    // Words in Latin letters win over Devanagari, whether the two compete within one search or the
    // get has already answered in Devanagari. In the second case the get's record is held back
    // while the search runs.
    void latinLettersArePreferred_data()
    {
        QTest::addColumn<bool>("getAnswersHindi");
        QTest::newRow("both in one search") << false;
        QTest::newRow("get in Devanagari, search in Latin") << true;
    }

    void latinLettersArePreferred()
    {
        QFETCH(bool, getAnswersHindi);
        const QString hindiLrc = QStringLiteral("[00:01.00]") + HindiWords;
        // Better in every other respect: the exact duration of 240 s and timed words, against 241
        // s and no timings for the Latin record.
        const boost::json::object hindi = FakeLrclib::record(QStringLiteral("Kuch"), QStringLiteral("Duruvi"), 240, hindiLrc, HindiWords);
        // No timings: 5 behind on distance, still chosen for its letters.
        const boost::json::object latin = FakeLrclib::record(QStringLiteral("Kuch"), QStringLiteral("Duruvi"), 241, QString(), QStringLiteral("kuch to hai"));
        if (getAnswersHindi)
            m_fake->addRecord(hindi);
        else
            m_fake->server().route("GET", FakeLrclib::getPath(), status(404));
        m_fake->server().route("GET", FakeLrclib::searchPath(), list({hindi, latin}));
        const Track track = song(QStringLiteral("Kuch"), QStringLiteral("Duruvi"), 240);

        const std::optional<Lyrics> lyrics = lookup(track);
        QVERIFY(lyrics);
        QCOMPARE(lyrics->lines, (LyricLines{{0, QStringLiteral("kuch to hai")}}));
        // The first search brings Latin words, so the free search is not sent.
        QCOMPARE(m_fake->server().requestCount(FakeLrclib::searchPath()), 1);
    }

    void devanagariIsUsedWhenItIsAllThereIs()
    {
        const QString hindiLrc = QStringLiteral("[00:01.00]") + HindiWords;
        m_fake->addRecord(FakeLrclib::record(QStringLiteral("Kuch"), QStringLiteral("Duruvi"), 240, hindiLrc, HindiWords));
        const Track track = song(QStringLiteral("Kuch"), QStringLiteral("Duruvi"), 240);
        const std::optional<Lyrics> lyrics = lookup(track);
        QVERIFY(lyrics);
        QVERIFY(lyrics->synced);
        QCOMPARE(lyrics->lines, (LyricLines{{1000, romanizeIndicLine(HindiWords)}}));
        // All three requests are spent looking for Latin letters before the Devanagari record from
        // the get is accepted.
        QCOMPARE(requests(), 3);
        // The file keeps LRCLIB's own words; romanisation happens on reading.
        QVERIFY(contentOf(track).contains(HindiWords.toUtf8()));
    }

    // A record whose duration is 4 s off may be another recording, so its words are used but its
    // timings are not. If it has plain words, they are taken; if not, the time tags are stripped
    // from the synced text and the lines get time 0.
    void farCandidatesLoseTheirTimings_data()
    {
        QTest::addColumn<double>("recordDuration");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<LyricLines>("lines");
        const LyricLines fromLrc{{0, QStringLiteral("Hello there")}, {0, QStringLiteral("General")}};
        QTest::newRow("4 s off, plain words") << 204.0 << QStringLiteral("Plain one\nPlain two")
                                              << LyricLines{{0, QStringLiteral("Plain one")}, {0, QStringLiteral("Plain two")}};
        QTest::newRow("4 s off, synced words only") << 196.0 << QString() << fromLrc;
        // A duration of 0 means unknown. It is treated like one that is too far off, so the
        // timings go here as well.
        QTest::newRow("no duration counts as 4 s off") << 0.0 << QString() << fromLrc;
    }

    void farCandidatesLoseTheirTimings()
    {
        QFETCH(double, recordDuration);
        QFETCH(QString, plain);
        QFETCH(LyricLines, lines);
        m_fake->server().route("GET", FakeLrclib::getPath(), status(404));
        m_fake->addRecord(FakeLrclib::record(QStringLiteral("Hello"), QStringLiteral("Virev"), recordDuration, HelloLrc, plain));
        const Track track = song(QStringLiteral("Hello"), QStringLiteral("Virev"), 200);

        const std::optional<Lyrics> lyrics = lookup(track);
        QVERIFY(lyrics);
        QVERIFY(!lyrics->synced);
        QCOMPARE(lyrics->lines, lines);
        // A record without a matching duration does not end the search early: the free search
        // might still bring one with usable timings.
        QCOMPARE(requests(), 3);
        // The entry is stored without timings too, so a later start reads the same untimed lines
        // from the file.
        QVERIFY(contentOf(track).startsWith("{\"synced\":null,\"plain\":"));
    }

    void nearRecordsKeepTheirTimings()
    {
        // 3 s off is within the tolerance; the far record with exact words loses to it.
        m_fake->server().route("GET", FakeLrclib::getPath(), status(404));
        // Against 200 s the records are 60, 3 and 1 s off. The second and third may both keep
        // their timings, and the nearer one wins although it comes last in the list.
        m_fake->server().route("GET", FakeLrclib::searchPath(), list({
            FakeLrclib::record(QStringLiteral("Hello"), QStringLiteral("Virev"), 260, QString(), QStringLiteral("far")),
            FakeLrclib::record(QStringLiteral("Hello (Live)"), QStringLiteral("Virev"), 203, HelloLrc, QString()),
            FakeLrclib::record(QStringLiteral("Hello"), QStringLiteral("Virev"), 201, QStringLiteral("[00:02.00]closer"), QString()),
        }));
        const Track track = song(QStringLiteral("Hello"), QStringLiteral("Virev"), 200);
        const std::optional<Lyrics> lyrics = lookup(track);
        QVERIFY(lyrics);
        QCOMPARE(lyrics->lines, (LyricLines{{2000, QStringLiteral("closer")}}));
    }

    // Without a duration for the song there is nothing to compare with, so the record's 999 s cost
    // it neither its place nor its timings.
    void noDurationAcceptsEveryRecord()
    {
        m_fake->server().route("GET", FakeLrclib::getPath(), status(404));
        m_fake->addRecord(FakeLrclib::record(QStringLiteral("Hello"), QStringLiteral("Virev"), 999, HelloLrc, QString()));
        const Track track = song(QStringLiteral("Hello"), QStringLiteral("Virev"), 0);
        const std::optional<Lyrics> lyrics = lookup(track);
        QVERIFY(lyrics);
        QVERIFY(lyrics->synced);
        // value(0) gives an empty request if none arrived, so the comparison fails instead of
        // reading past the end of the list.
        QCOMPARE(queryKeys(m_fake->server().requestsTo(FakeLrclib::getPath()).value(0)), (QStringList{"track_name", "artist_name"}));
        QVERIFY(QFile::exists(folder() + QStringLiteral("/") + lyricsCacheKey(track) + QStringLiteral(".json")));
        QVERIFY(!lyricsCacheKeyText(track).contains(QLatin1String("|0")));
    }

    void instrumentalSongs()
    {
        m_fake->addRecord(FakeLrclib::record(QStringLiteral("Tabla Rain"), QStringLiteral("Aarav Mehta"), 200, QString(), QString(), true));
        const Track track = song(QStringLiteral("Tabla Rain"), QStringLiteral("Aarav Mehta"), 200);
        // An instrumental song is an answer of its own and not an empty one: the optional has a
        // value, and the file records the mark with both texts null.
        QCOMPARE(lookup(track), std::optional<Lyrics>(Lyrics::instrumentalRecord()));
        QCOMPARE(contentOf(track), QByteArray("{\"synced\":null,\"plain\":null,\"instrumental\":true,\"v\":3}"));
    }

    void hostileAnswersAreSkipped()
    {
        // The get answers with a list where one record is expected. The words inside look usable
        // but must not be taken.
        m_fake->server().route("GET", FakeLrclib::getPath(), FakeServer::Response::json("[{\"syncedLyrics\":\"[00:01.00]x\"}]"));
        // Valid JSON with unusable content: entries that are no objects, a title that is a number,
        // words of the wrong type and blank words. Each is passed over without ending the lookup.
        m_fake->server().route("GET", FakeLrclib::searchPath(), FakeServer::Response::json(
            "[1, null, \"x\", {\"trackName\":5,\"plainLyrics\":\"a\"}, {\"trackName\":\"Hello\",\"duration\":\"200\","
            "\"syncedLyrics\":[1],\"plainLyrics\":{\"a\":1},\"instrumental\":\"true\"},"
            "{\"trackName\":\"Hello\",\"duration\":-5,\"plainLyrics\":\"  \"}]"));
        const Track track = song(QStringLiteral("Hello"), QStringLiteral("Virev"), 200);
        QCOMPARE(lookup(track), std::nullopt);
        QCOMPARE(requests(), 3);
        // Unlike JSON that can't be parsed, these count as proper answers without a match, so the
        // song is stored as having no lyrics.
        QVERIFY(contentOf(track).startsWith("{\"none\":true"));
    }

    void concurrentCallsShareOneLookup()
    {
        m_fake->addRecord(FakeLrclib::record(QStringLiteral("Hello"), QStringLiteral("Virev"), 200, HelloLrc, QString()));
        const Track track = song(QStringLiteral("Hello"), QStringLiteral("Virev"), 200);
        Track sameSong = track;
        // Another id but the same title, artist and duration, therefore the same key: the second
        // call waits for the first one's result.
        sameSong.id = QStringLiteral("another copy");

        auto first = start(track);
        // The lookup can't finish before the event loop runs, so the second call is certain to
        // arrive while the first is pending.
        QVERIFY(!first->done);
        QVERIFY(m_service->isPending(track));
        auto second = start(sameSong);
        QVERIFY(QTest::qWaitFor([&] { return first->done && second->done; }, 10000));
        QVERIFY(first->value && *first->value);
        QCOMPARE(*second->value, *first->value);
        QCOMPARE(requests(), 1);
        QVERIFY(!m_service->isPending(track));
    }

    void failedWritesStillAnswer()
    {
        // A file where the folder should be: the write fails, the answer still counts for this run.
        QDir().mkpath(m_appData->appFolder());
        QVERIFY(m_appData->writeFile(QStringLiteral("Tallowen/lyrics"), "in the way"));
        m_fake->addRecord(FakeLrclib::record(QStringLiteral("Hello"), QStringLiteral("Virev"), 200, HelloLrc, QString()));
        const Track track = song(QStringLiteral("Hello"), QStringLiteral("Virev"), 200);
        QVERIFY(lookup(track));
        // Memory is filled even though the file could not be written, so the song is not asked for
        // again while this service lives.
        QVERIFY(m_service->hasCachedLyrics(track));
        QCOMPARE(m_appData->readFile(QStringLiteral("Tallowen/lyrics")), QByteArray("in the way"));
    }

    void purgeDropsOlderFormsAfterTwentySeconds()
    {
        const Track old = song(QStringLiteral("Old"), QStringLiteral("A"), 100, QStringLiteral("1"));
        const Track current = song(QStringLiteral("Current"), QStringLiteral("A"), 100, QStringLiteral("2"));
        const Track missing = song(QStringLiteral("Missing"), QStringLiteral("A"), 100, QStringLiteral("3"));
        writeEntry(old, "{\"synced\":null,\"plain\":\"old words\",\"instrumental\":false,\"v\":2}");
        writeEntry(current, "{\"synced\":null,\"plain\":\"new words\",\"instrumental\":false,\"v\":3}");
        writeEntry(missing, LyricsCacheFile::notFoundForm(QDateTime::fromMSecsSinceEpoch(m_clock->nowMs())));
        // An object with neither a version nor a "none" mark is no current form, so it goes in the
        // purge. The text file stays because its name does not end in .json.
        QVERIFY(m_appData->writeFile(QStringLiteral("Tallowen/lyrics/garbage.json"), "{}"));
        QVERIFY(m_appData->writeFile(QStringLiteral("Tallowen/lyrics/notes.txt"), "keep"));

        // Until the purge the old form is used like any other.
        QCOMPARE(lookup(old)->lines, (LyricLines{{0, QStringLiteral("old words")}}));
        QVERIFY(lookup(current));
        // One millisecond short of the delay nothing may have happened yet; the single step
        // further down triggers the purge. The delay counts from init(), where the service was
        // created and since when the clock has stood still.
        m_clock->advance(LyricsService::PurgeDelayMs - 1);
        QVERIFY(QFile::exists(fileOf(old)));
        QVERIFY(m_service->hasCachedLyrics(old));

        m_clock->advance(1);
        QVERIFY(!QFile::exists(fileOf(old)));
        // The old entry must leave memory together with its file, so that the next lookup asks for
        // a current one.
        QVERIFY(!m_service->hasCachedLyrics(old));
        QVERIFY(!QFile::exists(folder() + QStringLiteral("/garbage.json")));
        QVERIFY(QFile::exists(fileOf(current)));
        QVERIFY(m_service->hasCachedLyrics(current));
        // "Not found" entries carry no version but are kept: their age decides about them, not
        // their form.
        QVERIFY(QFile::exists(fileOf(missing)));
        QVERIFY(QFile::exists(folder() + QStringLiteral("/notes.txt")));
        QCOMPARE(requests(), 0);
        // No timer is left, so the purge runs once per service and does not repeat.
        QCOMPARE(m_clock->pendingTimers(), 0);
    }

    void purgeWithoutAFolderDoesNothing()
    {
        m_clock->advance(LyricsService::PurgeDelayMs);
        // Neither the purge nor the creation of the service may make the folder; it appears with
        // the first stored entry.
        QVERIFY(!QDir(folder()).exists());
    }

    void fakeCatalogueServesTheFakeAudiusSongs()
    {
        // A new fake without the setRecords({}) of init(), so its built-in songs are there. Its
        // address has to be exported before the new service is created.
        m_fake = std::make_unique<FakeLrclib>();
        m_fake->exportEnvironment();
        newService();
        const std::optional<Lyrics> harbour = lookup(song(QStringLiteral("Harbour Lights"), QStringLiteral("Lumen Tide"), 4));
        QVERIFY(harbour && harbour->synced && harbour->lines.size() == 3);
        const std::optional<Lyrics> monsoon = lookup(song(QStringLiteral("Monsoon Tape"), QStringLiteral("Aarav Mehta"), 4));
        QVERIFY(monsoon && monsoon->synced);
        // The catalogue's words for this song are expected in Latin letters here, whatever script
        // the record itself uses.
        QVERIFY(!containsIndicScript(monsoon->lines[0].text));
        QCOMPARE(lookup(song(QStringLiteral("Tabla Rain"), QStringLiteral("Aarav Mehta"), 4)),
                 std::optional<Lyrics>(Lyrics::instrumentalRecord()));
        // This song stands for the case without lyrics, so the four lookups cover timed words, the
        // script check, an instrumental and none.
        QCOMPARE(lookup(song(QStringLiteral("Neon Ferry"), QStringLiteral("Lumen Tide"), 4)), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(LyricsServiceTest)
#include "lyrics_service_test.moc"
