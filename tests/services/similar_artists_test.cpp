#include "services/metadata/metadata_service.h"

#include "core/appdata/app_data_folder.h"
#include "core/appdata/json_files.h"
#include "core/net/http_error.h"
#include "support/manual_clock.h"

#include "support/fakes/metadata_fakes.h"
#include "support/task_probe.h"
#include "support/temp_app_data.h"

#include <QTest>
#include <QUrlQuery>

#include <QCoroTask>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <memory>

namespace {

constexpr qint64 Day = 24LL * 60 * 60 * 1000;
constexpr qint64 Gap = MetadataService::MusicBrainzGapMs;

const QString LumenTideMbid = QStringLiteral("6f1a3c0e-1111-4a5b-9c01-000000000001");
// Deezer's related artists of Lumen Tide merged with ListenBrainz's.
const QStringList LumenTideSimilar{"Glass Harbour", "Northern Drift", "Coastline Echo", "Kettle Smoke"};
const QStringList LumenTideDeezer{"Glass Harbour", "Coastline Echo", "Northern Drift"};

QStringList queryKeys(const FakeServer::Request &request)
{
    QStringList keys;
    for (const auto &[key, value] : QUrlQuery(request.query).queryItems())
        keys << key;
    return keys;
}

QString text(const boost::json::value *value)
{
    return value && value->is_string() ? QString::fromStdString(std::string(value->get_string())) : QString();
}

} // namespace

class SimilarArtistsTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TempAppData> m_appData;
    std::unique_ptr<MetadataFakes> m_fakes;
    std::unique_ptr<ManualClock> m_clock;
    AppDataFolder m_folder;
    std::unique_ptr<MetadataService> m_service;

    MetadataService &service()
    {
        if (!m_service)
            m_service = std::make_unique<MetadataService>(m_folder, *m_clock);
        return *m_service;
    }

    // Runs a lookup past the MusicBrainz pause and waits for it.
    template<typename T>
    std::shared_ptr<TaskProbe<T>> finish(QCoro::Task<T> task)
    {
        auto probe = startProbe(std::move(task));
        m_clock->advance(Gap);
        if (!QTest::qWaitFor([&] { return probe->done; }, 10000))
            qWarning("lookup did not finish");
        return probe;
    }

    boost::json::object storedFile() const { return readJsonFile(m_folder, MetadataService::similarArtistsFileName()); }

    int requestsToAnyService() const
    {
        return m_fakes->deezer.server().requestCount() + m_fakes->musicBrainz.server().requestCount()
            + m_fakes->listenBrainz.server().requestCount();
    }

    FakeServer &musicBrainz() { return m_fakes->musicBrainz.server(); }
    FakeServer &listenBrainz() { return m_fakes->listenBrainz.server(); }
    int musicBrainzRequests() { return musicBrainz().requestCount(FakeMusicBrainz::searchPath()); }
    int listenBrainzRequests() { return listenBrainz().requestCount(FakeListenBrainz::similarPath()); }

private Q_SLOTS:
    void init()
    {
        m_appData = std::make_unique<TempAppData>();
        m_fakes = std::make_unique<MetadataFakes>();
        m_clock = std::make_unique<ManualClock>();
        m_folder = QCoro::waitFor(openAppDataFolder());
    }

    void cleanup()
    {
        m_service.reset();
        m_folder = AppDataFolder();
        m_fakes.reset();
        m_clock.reset();
        m_appData.reset();
    }

    void storedListsLastSevenDays_data()
    {
        QTest::addColumn<qint64>("age");
        QTest::addColumn<QString>("version"); // JSON text; empty: no "v"
        QTest::addColumn<bool>("cached");

        QTest::newRow("6 days") << 6 * Day << "2" << true;
        QTest::newRow("a moment under 7 days") << 7 * Day - 1 << "2" << true;
        QTest::newRow("7 days") << 7 * Day << "2" << false;
        QTest::newRow("30 days") << 30 * Day << "2" << false;
        QTest::newRow("version 2.0") << 1 * Day << "2.0" << true;
        QTest::newRow("version 1") << 1 * Day << "1" << false;
        QTest::newRow("version 3") << 1 * Day << "3" << false;
        QTest::newRow("version as text") << 1 * Day << "\"2\"" << false;
        QTest::newRow("no version") << 1 * Day << "" << false;
    }

    void storedListsLastSevenDays()
    {
        QFETCH(qint64, age);
        QFETCH(QString, version);
        QFETCH(bool, cached);

        boost::json::object entry;
        if (!version.isEmpty())
            entry["v"] = boost::json::parse(version.toStdString());
        entry["at"] = m_clock->nowMs() - age;
        entry["names"] = boost::json::array{"Cached One", "Cached Two"};
        boost::json::object file;
        file["lumen tide"] = entry;
        writeJsonFile(m_folder, MetadataService::similarArtistsFileName(), file);

        auto probe = finish(service().similarArtists(QStringLiteral("Lumen TIDE")));
        QVERIFY(probe->value);
        if (cached) {
            QCOMPARE(*probe->value, (QStringList{"Cached One", "Cached Two"}));
            QCOMPARE(requestsToAnyService(), 0);
            return;
        }
        QCOMPARE(*probe->value, LumenTideSimilar);
        const boost::json::object stored = storedFile();
        const boost::json::object &fresh = stored.at("lumen tide").as_object();
        QCOMPARE(boost::json::serialize(fresh.at("v")), std::string("2"));
        QCOMPARE(fresh.at("at").as_int64(), m_clock->nowMs());
        QCOMPARE(fresh.at("names").as_array().size(), size_t(4));
        QCOMPARE(text(&fresh.at("names").as_array()[3]), QStringLiteral("Kettle Smoke"));
        QCOMPARE(text(stored.at("_mbid").as_object().if_contains("lumen tide")), LumenTideMbid);
    }

    void musicBrainzLookupsAreSpacedApart()
    {
        QList<qint64> sentAt;
        musicBrainz().route("GET", FakeMusicBrainz::searchPath(), [&](const FakeServer::Request &request) {
            sentAt.append(m_clock->nowMs());
            return m_fakes->musicBrainz.search(request);
        });
        const qint64 start = m_clock->nowMs();
        auto first = startProbe(service().similarArtists(QStringLiteral("Lumen Tide")));
        auto second = startProbe(service().similarArtists(QStringLiteral("Marrow & Moss")));
        // Even the first lookup waits its pause after the call.
        QCOMPARE(m_clock->nextDueMs(), start + Gap);

        m_clock->advance(Gap);
        QVERIFY(QTest::qWaitFor([&] { return first->done; }, 10000));
        QCOMPARE(*first->value, LumenTideSimilar);
        QCOMPARE(sentAt, QList<qint64>{start + Gap});
        // The second pause began when the first ended, and nothing went out meanwhile.
        QCOMPARE(m_clock->nextDueMs(), start + 2 * Gap);
        QVERIFY(!second->done);

        m_clock->advance(Gap);
        QVERIFY(QTest::qWaitFor([&] { return second->done; }, 10000));
        QCOMPARE(*second->value, (QStringList{"Pale Orchard", "Glass Harbour", "Lumen Tide"}));
        QCOMPARE(sentAt.size(), 2);
        QVERIFY(sentAt[1] - sentAt[0] >= Gap);

        // A stored id is used without asking MusicBrainz, and without a pause.
        auto again = startProbe(service().listenBrainzSimilar(QStringLiteral("LUMEN TIDE")));
        QVERIFY(QTest::qWaitFor([&] { return again->done; }, 10000));
        QCOMPARE(again->value->size(), 3);
        QCOMPARE(sentAt.size(), 2);
        QCOMPARE(listenBrainzRequests(), 3);
    }

    void listenBrainzGetsAtMostFortySeconds()
    {
        // 37 new artists at once: the last one's pause would end after 40.7 s.
        m_fakes->deezer.server().route("GET", QStringLiteral("/search/artist"), [](const FakeServer::Request &request) {
            const QString name = request.queryItem(QStringLiteral("q"));
            return FakeServer::Response::json(QStringLiteral("{\"data\":[{\"id\":1101,\"name\":\"%1\"}]}").arg(name).toUtf8());
        });
        QList<std::shared_ptr<TaskProbe<QStringList>>> probes;
        for (int i = 1; i <= 37; ++i)
            probes.append(startProbe(service().similarArtists(QStringLiteral("Unknown %1").arg(i))));
        for (int i = 1; i <= 36; ++i) {
            m_clock->advance(Gap);
            QVERIFY(QTest::qWaitFor([&] { return probes[i - 1]->done; }, 10000));
        }
        QCOMPARE(musicBrainzRequests(), 36);
        QVERIFY(!probes.last()->done);
        m_clock->advance(MetadataService::ListenBrainzLimitMs - 36 * Gap);
        QVERIFY(QTest::qWaitFor([&] { return probes.last()->done; }, 10000));
        QCOMPARE(*probes.last()->value, LumenTideDeezer);
        QCOMPARE(musicBrainzRequests(), 36);
    }

    void unsureMusicBrainzMatchesGiveNoListenBrainzLookup_data()
    {
        QTest::addColumn<QByteArray>("artists");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("score 89") << QByteArray("[{\"id\":\"mb-x\",\"name\":\"Lumen Tide\",\"score\":89}]") << false;
        QTest::newRow("score 95, another name") << QByteArray("[{\"id\":\"mb-x\",\"name\":\"Lumen Tides\",\"score\":95}]") << false;
        QTest::newRow("no score") << QByteArray("[{\"id\":\"mb-x\",\"name\":\"Lumen Tide\"}]") << false;
        QTest::newRow("score as text") << QByteArray("[{\"id\":\"mb-x\",\"name\":\"Lumen Tide\",\"score\":\"100\"}]") << false;
        QTest::newRow("no id") << QByteArray("[{\"name\":\"Lumen Tide\",\"score\":100}]") << false;
        QTest::newRow("not a map") << QByteArray("[\"Lumen Tide\"]") << false;
        QTest::newRow("no artists") << QByteArray("[]") << false;
        QTest::newRow("score 90") << QByteArray("[{\"id\":\"mb-x\",\"name\":\"Lumen Tide\",\"score\":90}]") << true;
        QTest::newRow("other letter case") << QByteArray("[{\"id\":\"mb-x\",\"name\":\"LUMEN tide\",\"score\":100}]") << true;
    }

    void unsureMusicBrainzMatchesGiveNoListenBrainzLookup()
    {
        QFETCH(QByteArray, artists);
        QFETCH(bool, accepted);
        musicBrainz().route("GET", FakeMusicBrainz::searchPath(),
                            FakeServer::Response::json("{\"count\":1,\"artists\":" + artists + "}"));
        m_fakes->listenBrainz.setSimilar(QStringLiteral("mb-x"), {QStringLiteral("Someone")});

        auto probe = finish(service().listenBrainzSimilar(QStringLiteral("Lumen Tide")));
        QVERIFY(probe->value);
        QCOMPARE(*probe->value, accepted ? QStringList{"Someone"} : QStringList{});
        QCOMPARE(listenBrainzRequests(), accepted ? 1 : 0);

        // A refused match stores no id: the next lookup asks MusicBrainz again.
        finish(service().listenBrainzSimilar(QStringLiteral("Lumen Tide")));
        QCOMPARE(musicBrainzRequests(), accepted ? 1 : 2);
    }

    void listenBrainzRequestAndAnswer()
    {
        boost::json::array answer;
        answer.emplace_back(boost::json::object{{"name", "N0"}});
        answer.emplace_back("text");
        answer.emplace_back(boost::json::object{{"artist_mbid", "x"}});
        for (int i = 3; i < 14; ++i)
            answer.emplace_back(boost::json::object{{"name", QStringLiteral("N%1").arg(i).toStdString()}});
        listenBrainz().route("POST", FakeListenBrainz::similarPath(),
                             FakeServer::Response::json(QByteArray::fromStdString(boost::json::serialize(answer))));

        auto probe = finish(service().listenBrainzSimilar(QStringLiteral("Lumen Tide")));
        QVERIFY(probe->value);
        QCOMPARE(*probe->value, (QStringList{"N0", "N3", "N4", "N5", "N6", "N7", "N8", "N9", "N10", "N11"}));

        const FakeServer::Request lookup = musicBrainz().requestsTo(FakeMusicBrainz::searchPath()).value(0);
        QCOMPARE(queryKeys(lookup), (QStringList{"query", "fmt", "limit"}));
        QCOMPARE(lookup.queryItem(QStringLiteral("query")), QStringLiteral("artist:\"Lumen Tide\""));
        QCOMPARE(lookup.queryItem(QStringLiteral("fmt")), QStringLiteral("json"));
        QCOMPARE(lookup.queryItem(QStringLiteral("limit")), QStringLiteral("1"));
        QCOMPARE(lookup.header("user-agent"), QByteArray("Tallowen/0.2 (personal music app)"));

        const FakeServer::Request request = listenBrainz().requestsTo(FakeListenBrainz::similarPath()).value(0);
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.header("content-type"), QByteArray("application/json"));
        QCOMPARE(request.header("user-agent"), QByteArray("Tallowen/0.2 (personal music app)"));
        QCOMPARE(request.body, "[{\"artist_mbids\":[\"" + LumenTideMbid.toUtf8()
                                   + "\"],\"algorithm\":\"session_based_days_7500_session_300_contribution_5_threshold_10_limit_100_filter_True_skip_30\"}]");
        // The id waits in memory for the next save of a similar-artists list.
        QVERIFY(!storedFile().contains("_mbid"));
    }

    void quotesInANameStayInsideTheTerm()
    {
        const QString name = QStringLiteral("Say \"Hi\" \\ Bye");
        m_fakes->musicBrainz.addArtist(name, QStringLiteral("mb-quoted"));
        m_fakes->listenBrainz.setSimilar(QStringLiteral("mb-quoted"), {QStringLiteral("Echo")});
        auto probe = finish(service().listenBrainzSimilar(name));
        QCOMPARE(probe->value, std::optional<QStringList>(QStringList{"Echo"}));
        QCOMPARE(musicBrainz().requestsTo(FakeMusicBrainz::searchPath()).value(0).queryItem(QStringLiteral("query")),
                 QStringLiteral("artist:\"Say \\\"Hi\\\" \\\\ Bye\""));
    }

    void listenBrainzFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        QTest::newRow("500") << 500 << QByteArray("[]") << "HTTP 500";
        QTest::newRow("204") << 204 << QByteArray() << "HTTP 204";
        QTest::newRow("an object") << 200 << QByteArray("{\"name\":\"x\"}") << "Similar artists answer is not a list";
        QTest::newRow("malformed UTF-8") << 200 << QByteArray("[{\"name\":\"\xFF\"}]") << "Body is not valid UTF-8";
    }

    void listenBrainzFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        listenBrainz().route("POST", FakeListenBrainz::similarPath(), FakeServer::Response::json(body, status));
        auto failed = finish(service().listenBrainzSimilar(QStringLiteral("Lumen Tide")));
        QVERIFY(failed->errorAs<HttpError>());
        QCOMPARE(failed->errorAs<HttpError>()->message(), error);

        // Within a similar-artists lookup the failure only leaves ListenBrainz out.
        auto similar = finish(service().similarArtists(QStringLiteral("Lumen Tide")));
        QCOMPARE(similar->value, std::optional<QStringList>(LumenTideDeezer));
    }

    void emptyListsAreNotStored()
    {
        m_fakes->deezer.server().route("GET", QStringLiteral("/search/artist"), FakeServer::Response::json("{}", 500));
        musicBrainz().route("GET", FakeMusicBrainz::searchPath(), FakeServer::Response::json("{}", 503));
        auto first = finish(service().similarArtists(QStringLiteral("Lumen Tide")));
        QCOMPARE(first->value, std::optional<QStringList>(QStringList()));
        QVERIFY(storedFile().empty());

        auto second = finish(service().similarArtists(QStringLiteral("Lumen Tide")));
        QCOMPARE(second->value, std::optional<QStringList>(QStringList()));
        QCOMPARE(m_fakes->deezer.server().requestCount(QStringLiteral("/search/artist")), 2);
        QCOMPARE(musicBrainzRequests(), 2);
    }

    void anArtistNamedMbidLeavesTheIdMapAlone()
    {
        boost::json::object ids;
        ids["lumen tide"] = LumenTideMbid.toStdString();
        boost::json::object file;
        file["_mbid"] = ids;
        writeJsonFile(m_folder, MetadataService::similarArtistsFileName(), file);
        m_fakes->deezer.server().route("GET", QStringLiteral("/search/artist"), [](const FakeServer::Request &request) {
            const QString name = request.queryItem(QStringLiteral("q"));
            const int id = name == QLatin1String("_MBID") ? 1101 : 1102;
            return FakeServer::Response::json(QStringLiteral("{\"data\":[{\"id\":%1,\"name\":\"%2\"}]}").arg(id).arg(name).toUtf8());
        });
        m_fakes->musicBrainz.addArtist(QStringLiteral("_MBID"), QStringLiteral("mb-odd"));

        auto odd = finish(service().similarArtists(QStringLiteral("_MBID")));
        QCOMPARE(odd->value, std::optional<QStringList>(LumenTideDeezer));
        // The list is not stored, so the next lookup of that name asks again.
        auto oddAgain = finish(service().similarArtists(QStringLiteral("_mbid")));
        QCOMPARE(oddAgain->value, std::optional<QStringList>(LumenTideDeezer));
        QCOMPARE(m_fakes->deezer.server().requestCount(QStringLiteral("/artist/1101/related")), 2);

        // The next save writes the id map as an id map.
        auto marrow = finish(service().similarArtists(QStringLiteral("Marrow & Moss")));
        QVERIFY(!marrow->value->isEmpty());
        const boost::json::object stored = storedFile();
        const boost::json::value &map = stored.at("_mbid");
        QVERIFY(map.is_object());
        QVERIFY(!map.as_object().contains("v"));
        QCOMPARE(text(map.as_object().if_contains("lumen tide")), LumenTideMbid);
        QCOMPARE(text(map.as_object().if_contains("marrow & moss")), m_fakes->musicBrainz.mbidOf(QStringLiteral("Marrow & Moss")));
        QVERIFY(stored.contains("marrow & moss"));
    }
};

QTEST_GUILESS_MAIN(SimilarArtistsTest)
#include "similar_artists_test.moc"
