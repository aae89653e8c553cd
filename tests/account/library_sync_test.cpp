#include "account/session/account_session.h"
#include "account/sync/library_snapshot_merge.h"
#include "account/sync/library_sync.h"
#include "core/appdata/app_data_folder.h"
#include "platform/protect/data_protector.h"
#include "core/appdata/json_files.h"
#include "core/records/track.h"
#include "app/store/app_settings.h"
#include "app/store/app_store.h"
#include "app/startup/app_composition.h"
#include "support/fakes/store/fake_store_services.h"
#include "app/store/following_store.h"
#include "player/player_interface.h"
#include "app/performance/quality_model_interface.h"
#include "services/audius/audius_client.h"
#include "spotify/auth/spotify_account.h"
#include "support/manual_clock.h"
#include "support/fakes/account/fake_account_server.h"
#include "support/fakes/spotify/fake_browser.h"
#include "support/task_probe.h"
#include "support/temp_app_data.h"
#include "support/records/test_records.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <QCoroTask>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <memory>

namespace {

const QString Email = QStringLiteral("robin@example.com");
const QString NotTaken = QStringLiteral("The server didn\u2019t take your library just now. It tries again later.");
const QString CouldNotSync = QStringLiteral("Couldn\u2019t sync just now. It tries again later.");

Track song(const QString &id, const QString &title)
{
    return testSong(id, {.title = title, .artist = QStringLiteral("Artist ") + title, .source = QStringLiteral("audius")});
}

QCoro::Task<bool> finished(QCoro::Task<void> task)
{
    co_await std::move(task);
    co_return true;
}

boost::json::object parsed(const char *text)
{
    return boost::json::parse(text).get_object();
}

QStringList likedIds(AppStore &store)
{
    QStringList ids;
    for (const Track &track : store.library().ownLikes())
        ids.append(track.id);
    return ids;
}

// One PC: its own app data folder, clock, account session and store, against the shared fake.
struct Pc {
    FakeAccountServer &fake;
    QTemporaryDir dir;
    AppDataFolder folder;
    ManualClock clock;
    FakeBrowser browser;
    AccountSession *session = nullptr;
    std::unique_ptr<AppComposition> app;
    AppStore *store = nullptr;

    explicit Pc(FakeAccountServer &server)
        : fake(server)
        , folder(dir.path() + QStringLiteral("/Tallowen"),
                 std::make_shared<DataProtector>(std::vector<QByteArray>{QByteArray(DataProtector::KeySize, 'p')}))
    {
        QDir().mkpath(folder.path());
        start();
    }

    // A start of the app on this PC's files.
    void start()
    {
        store = nullptr;
        app.reset();
        AppOverrides overrides;
        overrides.accountServer = fake.settings();
        overrides.player = std::make_unique<FakePlayer>();
        overrides.quality = std::make_unique<FakeQualityModel>();
        overrides.spotifyClient = std::make_unique<FakeSpotifyClient>();
        overrides.audiusReleases = std::make_unique<FakeAudiusReleases>();
        app = std::make_unique<AppComposition>(folder, readJsonFile(folder, AppSettings::FileName), clock, std::move(overrides));
        store = &app->store();
        session = app->realSession();
        session->restore();
    }

    LibrarySync &sync() { return *app->realLibrarySync(); }

    bool signIn()
    {
        auto probe = startProbe(finished(session->signInWithEmailLink(Email)));
        if (!QTest::qWaitFor([&] { return session->status() == CloudStatus::waiting || probe->done; }, 5000))
            return false;
        browser.visit(fake.links().last().url);
        return QTest::qWaitFor([&] { return probe->done; }, 5000) && session->signedIn();
    }

    // The run the sign-in started, or any other, has ended.
    bool settled()
    {
        return QTest::qWaitFor([&] { return !sync().syncing(); }, 5000);
    }

    bool syncNow()
    {
        auto probe = startProbe(finished(sync().sync()));
        return QTest::qWaitFor([&] { return probe->done; }, 5000) && !sync().syncing();
    }

    // The quiet period passes and the run it starts ends.
    bool quietPeriodPasses()
    {
        clock.advance(LibrarySync::QuietPeriodMs);
        return QTest::qWaitFor([&] { return !sync().syncing(); }, 5000);
    }

    boost::json::object stateFile() const { return readJsonFile(folder, LibrarySync::stateFileName()); }
};

} // namespace

class LibrarySyncTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { m_appData = std::make_unique<TempAppData>(); }

    void aLikeOnOnePcReachesTheOther()
    {
        FakeAccountServer fake;
        Pc first(fake);
        QVERIFY(first.signIn());
        QVERIFY(first.settled());
        // A new account without a row: the local library goes up.
        QVERIFY(fake.userData(fake.userId()));
        QCOMPARE(first.sync().seen(), fake.userData(fake.userId())->updatedAt);
        QVERIFY(!first.sync().dirty());

        first.store->toggleLike(song(QStringLiteral("a1"), QStringLiteral("One")));
        first.store->followingStore().follow(FollowedArtist{QStringLiteral("77"), QStringLiteral("Band"), QString(), QStringLiteral("audius")});
        QVERIFY(first.sync().dirty());
        QVERIFY(first.quietPeriodPasses());
        QCOMPARE(first.sync().syncError(), std::nullopt);

        Pc second(fake);
        QVERIFY(second.signIn());
        QVERIFY(second.settled());
        QCOMPARE(likedIds(*second.store), QStringList{QStringLiteral("a1")});
        QCOMPARE(second.store->followingStore().artistCount(), 1);
        QVERIFY(second.sync().lastSyncAt());

        // The second PC's unlike travels back, removals included, and the first has nothing to add.
        second.store->toggleLike(song(QStringLiteral("a1"), QStringLiteral("One")));
        QVERIFY(second.quietPeriodPasses());
        QVERIFY(first.syncNow());
        QCOMPARE(likedIds(*first.store), QStringList());
        QCOMPARE(first.store->followingStore().artistCount(), 1);
        QVERIFY(!first.sync().dirty());

        // cloud_sync.json holds the record, keys in order.
        const boost::json::object state = first.stateFile();
        QStringList keys;
        for (const auto &entry : state)
            keys.append(QString::fromUtf8(entry.key().data(), qsizetype(entry.key().size())));
        QCOMPARE(keys, (QStringList{"seen", "dirty", "user", "at"}));
        QCOMPARE(QString::fromStdString(std::string(state.at("user").as_string())), fake.userId());
        QCOMPARE(state.at("dirty").as_bool(), false);

        // Same row, nothing dirty: no upload.
        const int uploads = fake.userDataUploads();
        QVERIFY(first.syncNow());
        QCOMPARE(fake.userDataUploads(), uploads);
    }

    void theQuietPeriodWaitsForTheLastChange()
    {
        FakeAccountServer fake;
        Pc pc(fake);
        QVERIFY(pc.signIn());
        QVERIFY(pc.settled());
        const int uploads = fake.userDataUploads();

        pc.store->toggleLike(song(QStringLiteral("d1"), QStringLiteral("First")));
        pc.clock.advance(3000);
        pc.store->togglePin(QStringLiteral("playlist-9"));
        pc.clock.advance(3999);
        QVERIFY(pc.sync().quietPeriodRunning());
        QCoreApplication::processEvents();
        QCOMPARE(fake.userDataUploads(), uploads);
        pc.clock.advance(1);
        QVERIFY(!pc.sync().quietPeriodRunning());
        QVERIFY(QTest::qWaitFor([&] { return fake.userDataUploads() == uploads + 1 && !pc.sync().syncing(); }, 5000));
        const boost::json::object data = fake.userData(fake.userId())->data.as_object();
        QCOMPARE(data.at("pinned").as_array().size(), size_t(1));
        QCOMPARE(data.at("likes").as_array().size(), size_t(1));
    }

    void editsOnBothPcsMerge()
    {
        FakeAccountServer fake;
        Pc first(fake);
        Pc second(fake);
        first.store->toggleLike(song(QStringLiteral("x"), QStringLiteral("Shared")));
        QVERIFY(first.signIn());
        QVERIFY(first.settled());
        QVERIFY(second.signIn());
        QVERIFY(second.settled());
        QCOMPARE(likedIds(*second.store), QStringList{QStringLiteral("x")});

        // Within one quiet period: the first unlikes x and likes y, the second likes z; both make
        // a folder "Mix".
        first.store->toggleLike(song(QStringLiteral("x"), QStringLiteral("Shared")));
        first.store->toggleLike(song(QStringLiteral("y"), QStringLiteral("Here")));
        first.store->createFolder(QStringLiteral("Mix"));
        first.store->moveToFolder(QStringLiteral("p1"), std::optional<QString>(QStringLiteral("Mix")));
        second.store->toggleLike(song(QStringLiteral("z"), QStringLiteral("There")));
        second.store->createFolder(QStringLiteral("Mix"));
        second.store->moveToFolder(QStringLiteral("p2"), std::optional<QString>(QStringLiteral("Mix")));
        QVERIFY(first.quietPeriodPasses());
        QVERIFY(second.quietPeriodPasses());
        QCOMPARE(second.sync().syncError(), std::nullopt);

        // The second merged: its own first, nothing removed, so x is back.
        QCOMPARE(likedIds(*second.store), (QStringList{"z", "x", "y"}));
        QCOMPARE(second.store->folderPlaylists(QStringLiteral("Mix")), (QStringList{"p2", "p1"}));
        QVERIFY(!second.sync().dirty());

        QVERIFY(first.syncNow());
        QCOMPARE(likedIds(*first.store), (QStringList{"z", "x", "y"}));
        QCOMPARE(first.store->folderPlaylists(QStringLiteral("Mix")), (QStringList{"p2", "p1"}));
        QVERIFY(!first.sync().dirty());
    }

    void aChangeDuringTheUploadIsNotLost()
    {
        FakeAccountServer fake;
        Pc pc(fake);
        QVERIFY(pc.signIn());
        QVERIFY(pc.settled());

        bool changed = false;
        fake.server().route("POST", QStringLiteral("/rest/v1/user_data"), [&](const FakeServer::Request &request) {
            if (!changed) {
                changed = true;
                pc.store->toggleLike(song(QStringLiteral("late"), QStringLiteral("Late")));
            }
            return fake.writeUserData(request);
        });
        pc.store->toggleLike(song(QStringLiteral("early"), QStringLiteral("Early")));
        QVERIFY(pc.quietPeriodPasses());
        QVERIFY(changed);
        QVERIFY(pc.sync().dirty());
        QVERIFY(pc.sync().quietPeriodRunning());
        QVERIFY(pc.quietPeriodPasses());
        QVERIFY(!pc.sync().dirty());
        QCOMPARE(fake.userData(fake.userId())->data.as_object().at("likes").as_array().size(), size_t(2));
    }

    void theFirstChangeAfterAStartCounts()
    {
        FakeAccountServer fake;
        Pc pc(fake);
        QVERIFY(pc.signIn());
        QVERIFY(pc.settled());
        QVERIFY(!pc.sync().dirty());

        pc.start();
        QVERIFY(pc.session->signedIn());
        QVERIFY(pc.settled());
        QVERIFY(!pc.sync().dirty());
        pc.store->toggleLike(song(QStringLiteral("s1"), QStringLiteral("Start")));
        QVERIFY(pc.sync().dirty());
        QVERIFY(pc.quietPeriodPasses());
        QCOMPARE(fake.userData(fake.userId())->data.as_object().at("likes").as_array().size(), size_t(1));
    }

    void editsWhileTheServerIsDownSyncLater()
    {
        FakeAccountServer fake;
        Pc pc(fake);
        QVERIFY(pc.signIn());
        QVERIFY(pc.settled());

        bool down = true;
        fake.server().route("GET", QStringLiteral("/rest/v1/user_data"), [&](const FakeServer::Request &request) {
            return down ? FakeServer::Response::json("{}", 503) : fake.readUserData(request);
        });
        pc.store->toggleLike(song(QStringLiteral("o1"), QStringLiteral("Offline")));
        QVERIFY(pc.quietPeriodPasses());
        QCOMPARE(pc.sync().syncError(), NotTaken);
        QVERIFY(pc.sync().dirty());
        QCOMPARE(pc.stateFile().at("dirty").as_bool(), true);

        // The next start still knows; the run at sign-in restore sends it.
        down = false;
        pc.start();
        QVERIFY(pc.settled());
        QVERIFY(pc.syncNow());
        QCOMPARE(pc.sync().syncError(), std::nullopt);
        QVERIFY(!pc.sync().dirty());
        QCOMPARE(fake.userData(fake.userId())->data.as_object().at("likes").as_array().size(), size_t(1));
    }

    void aDamagedServerSnapshotLeavesTheLibrary_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("text") << QByteArray("\"broken\"");
        QTest::newRow("null") << QByteArray("null");
        QTest::newRow("empty object") << QByteArray("{}");
        QTest::newRow("likes not a list") << QByteArray("{\"v\":1,\"likes\":{\"id\":\"1\"}}");
        QTest::newRow("folders a list") << QByteArray("{\"v\":1,\"likes\":[],\"folders\":[]}");
    }

    void aDamagedServerSnapshotLeavesTheLibrary()
    {
        QFETCH(QByteArray, data);
        FakeAccountServer fake;
        Pc pc(fake);
        pc.store->toggleLike(song(QStringLiteral("k1"), QStringLiteral("Keep")));
        QVERIFY(pc.signIn());
        QVERIFY(pc.settled());
        const std::optional<QString> seen = pc.sync().seen();

        fake.setUserData(fake.userId(), boost::json::parse(data.toStdString()));
        QVERIFY(pc.syncNow());
        QCOMPARE(pc.sync().syncError(), CouldNotSync);
        QCOMPARE(likedIds(*pc.store), QStringList{QStringLiteral("k1")});
        QCOMPARE(pc.sync().seen(), seen);
    }

    void aRefusedTokenIsRenewedOnce()
    {
        FakeAccountServer fake;
        Pc pc(fake);
        QVERIFY(pc.signIn());
        QVERIFY(pc.settled());
        const int refreshes = fake.refreshes();

        fake.expireAccessTokens();
        pc.store->togglePin(QStringLiteral("album-1"));
        QVERIFY(pc.quietPeriodPasses());
        QCOMPARE(pc.sync().syncError(), std::nullopt);
        QCOMPARE(fake.refreshes(), refreshes + 1);
        QVERIFY(!pc.sync().dirty());

        fake.server().route("GET", QStringLiteral("/rest/v1/user_data"), FakeServer::Response::json("{}", 401));
        pc.store->togglePin(QStringLiteral("album-2"));
        QVERIFY(pc.quietPeriodPasses());
        QCOMPARE(pc.sync().syncError(), NotTaken);
        QCOMPARE(fake.server().requestCount(QStringLiteral("/rest/v1/user_data")) > 0, true);
        QVERIFY(pc.sync().dirty());
    }

    void anotherAccountGetsTheLibraryMergedIn()
    {
        FakeAccountServer fake;
        fake.setUserId(QStringLiteral("sam@example.com"), QStringLiteral("user-sam"));
        fake.setUserData(QStringLiteral("user-sam"), parsed("{\"v\":2,\"likes\":[{\"id\":\"s\",\"title\":\"Sam\",\"artist\":\"S\"}]}"));
        Pc pc(fake);
        pc.store->toggleLike(song(QStringLiteral("r"), QStringLiteral("Robin")));
        QVERIFY(pc.signIn());
        QVERIFY(pc.settled());
        // Robin's row is not Sam's.
        QCOMPARE(fake.userData(QStringLiteral("user-sam"))->data.as_object().at("likes").as_array().size(), size_t(1));

        pc.session->signOut();
        auto probe = startProbe(finished(pc.session->signInWithEmailLink(QStringLiteral("sam@example.com"))));
        QVERIFY(QTest::qWaitFor([&] { return pc.session->status() == CloudStatus::waiting; }, 5000));
        pc.browser.visit(fake.links().last().url);
        QVERIFY(QTest::qWaitFor([&] { return probe->done; }, 5000));
        QVERIFY(pc.settled());
        QCOMPARE(pc.sync().user(), QStringLiteral("user-sam"));
        QCOMPARE(likedIds(*pc.store), (QStringList{"r", "s"}));
        QCOMPARE(fake.userData(QStringLiteral("user-sam"))->data.as_object().at("likes").as_array().size(), size_t(2));
    }

    void mergeKeepsEverythingLocalFirst()
    {
        const boost::json::object local = parsed(
            "{\"likes\":[{\"id\":\"1\",\"title\":\"Song\",\"artist\":\"A\"}],\"hidden_songs\":[\"b\"],\"pinned\":[\"p\"],"
            "\"folders\":{\"Mix\":[\"1\"],\"Solo\":[]},\"following\":[{\"id\":\"7\",\"name\":\"Local\"}]}");
        const boost::json::object remote = parsed(
            "{\"likes\":[{\"id\":\"9\",\"title\":\" song \",\"artist\":\"a\"},{\"id\":\"2\",\"title\":\"Other\",\"artist\":\"B\"},5],"
            "\"hidden_songs\":[\"a\",\"b\",3],\"pinned\":[\"q\",\"p\"],\"folders\":{\"Later\":[\"4\"],\"Mix\":[\"2\",\"1\"]},"
            "\"following\":[{\"id\":\"7\",\"name\":\"Remote\",\"source\":\"audius\"},{\"id\":\"7\",\"source\":\"spotify\"}]}");
        const boost::json::object merged = mergeLibrarySnapshots(local, remote);
        QCOMPARE(QString::fromStdString(boost::json::serialize(merged)),
                 QStringLiteral("{\"v\":1,\"likes\":[{\"id\":\"1\",\"title\":\"Song\",\"artist\":\"A\"},"
                                "{\"id\":\"2\",\"title\":\"Other\",\"artist\":\"B\"}],\"hidden_likes\":[],\"hidden_songs\":[\"a\",\"b\"],"
                                "\"pinned\":[\"p\",\"q\"],\"folders\":{\"Mix\":[\"1\",\"2\"],\"Solo\":[],\"Later\":[\"4\"]},"
                                "\"following\":[{\"id\":\"7\",\"name\":\"Local\"},{\"id\":\"7\",\"source\":\"spotify\"}]}"));
    }

private:
    std::unique_ptr<TempAppData> m_appData;
};

QTEST_GUILESS_MAIN(LibrarySyncTest)
#include "library_sync_test.moc"
