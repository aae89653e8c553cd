#include "core/appdata/app_data_folder.h"
#include "support/manual_clock.h"
#include "spotify/auth/spotify_account.h"
#include "support/fakes/spotify/fake_spotify_accounts.h"
#include "support/task_probe.h"
#include "support/temp_app_data.h"

#include <QFile>
#include <QTest>

#include <QCoroTask>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <limits>
#include <memory>
#include <vector>

namespace {

const QString FileName = SpotifyAccount::tokenFileName();
const QString AllScopes = QStringLiteral(
    "user-read-private user-read-email user-library-read playlist-read-private playlist-read-collaborative "
    "user-read-playback-state user-modify-playback-state streaming playlist-modify-public playlist-modify-private "
    "user-library-modify ugc-image-upload");

QCoro::Task<bool> finished(QCoro::Task<void> task)
{
    co_await std::move(task);
    co_return true;
}

QString text(const boost::json::value &value)
{
    return value.is_string() ? QString::fromStdString(std::string(value.get_string())) : QString();
}

struct Rig {
    TempAppData appData;
    AppDataFolder folder = QCoro::waitFor(openAppDataFolder());
    ManualClock clock;
    FakeSpotifyAccounts fake;
    std::optional<QString> lockGuard;
    bool getterSet = true;
    std::unique_ptr<SpotifyAccount> account;

    Rig() { makeAccount(); }

    void makeAccount()
    {
        account = std::make_unique<SpotifyAccount>(folder.protectedFile(FileName), fake.settings(), clock);
        if (getterSet)
            account->setGuardGetter([this] { return lockGuard; });
    }

    bool fileExists() const { return QFile::exists(folder.file(FileName)); }

    std::optional<boost::json::object> fileTokens()
    {
        account->tokenFileQueue().flush();
        const std::optional<QString> stored = folder.protectedFile(FileName).readText();
        if (!stored)
            return std::nullopt;
        return boost::json::parse(stored->toStdString()).as_object();
    }

    void writeFile(const boost::json::object &map) const
    {
        folder.protectedFile(FileName).writeText(QString::fromStdString(boost::json::serialize(map)));
    }

    // A stored link whose access token expires `msLeft` from now, with a refresh token the fake knows.
    boost::json::object storedMap(qint64 msLeft)
    {
        boost::json::object map;
        map["access_token"] = "stored-access";
        map["refresh_token"] = fake.issueRefreshToken().toStdString();
        map["expires_at"] = clock.nowMs() + msLeft;
        map["scope"] = "streaming";
        return map;
    }

    // A stored link loaded at start, its token good for `expiresInSeconds` (more than the
    // margin, so the load's profile fetch uses it as it is); gives the refresh token.
    QString hold(int expiresInSeconds = 3600, bool withRefreshToken = true)
    {
        boost::json::object map = storedMap(qint64(expiresInSeconds) * 1000);
        if (!withRefreshToken)
            map["refresh_token"] = nullptr;
        writeFile(map);
        load();
        return withRefreshToken ? text(map.at("refresh_token")) : QString();
    }

    void load()
    {
        auto probe = startProbe(finished(account->loadStoredTokens()));
        QTRY_VERIFY(probe->done);
    }

    std::optional<QString> accessToken()
    {
        auto probe = startProbe(account->validAccessToken());
        if (!QTest::qWaitFor([&] { return probe->done; }, 5000))
            return QStringLiteral("(never finished)");
        return probe->value ? *probe->value : std::nullopt;
    }
};

} // namespace

class SpotifyTokensTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void expiryMargin_data()
    {
        QTest::addColumn<qint64>("msLeft");
        QTest::addColumn<bool>("refreshes");
        QTest::newRow("60 000 ms left") << qint64(60000) << true;
        QTest::newRow("60 001 ms left") << qint64(60001) << false;
        QTest::newRow("long expired") << qint64(-5000) << true;
    }

    void expiryMargin()
    {
        QFETCH(qint64, msLeft);
        QFETCH(bool, refreshes);
        Rig rig;
        rig.hold(100);
        rig.clock.advance(100000 - msLeft);
        const std::optional<QString> token = rig.accessToken();
        QCOMPARE(rig.fake.refreshes(), refreshes ? 1 : 0);
        QCOMPARE(token, refreshes ? std::optional<QString>(rig.fake.lastAccessToken()) : QStringLiteral("stored-access"));
    }

    void tenCallersShareOneRefresh()
    {
        Rig rig;
        const QString refresh = rig.hold();
        rig.account->expireToken();
        const qint64 now = rig.clock.nowMs();

        std::vector<std::shared_ptr<TaskProbe<std::optional<QString>>>> probes;
        for (int i = 0; i < 10; ++i)
            probes.push_back(startProbe(rig.account->validAccessToken()));
        for (const auto &probe : probes)
            QTRY_VERIFY(probe->done);
        QCOMPARE(rig.fake.refreshes(), 1);
        for (const auto &probe : probes)
            QCOMPARE(probe->value, std::optional<std::optional<QString>>(rig.fake.lastAccessToken()));

        // The refresh answer had no refresh token: the old one is kept, in memory and in the file.
        const std::optional<boost::json::object> file = rig.fileTokens();
        QVERIFY(file);
        QCOMPARE(*file, *rig.account->tokens());
        QCOMPARE(text(file->at("access_token")), rig.fake.lastAccessToken());
        QCOMPARE(text(file->at("refresh_token")), refresh);
        QCOMPARE(file->at("expires_at").as_int64(), now + 3600 * 1000);

        const auto form = QString::fromUtf8(rig.fake.server().requestsTo(QStringLiteral("/api/token")).first().body);
        QCOMPARE(form, QStringLiteral("client_id=%1&grant_type=refresh_token&refresh_token=%2")
                           .arg(FakeSpotifyAccounts::clientId(), refresh));

        // The fresh token serves the next caller without another request.
        const std::optional<QString> next = rig.accessToken();
        QCOMPARE(next, rig.fake.lastAccessToken());
        QCOMPARE(rig.fake.refreshes(), 1);
    }

    void rotatedRefreshTokenIsStored()
    {
        Rig rig;
        rig.fake.setRotateRefreshTokens(true);
        const QString refresh = rig.hold();
        rig.account->expireToken();
        QVERIFY(rig.accessToken());
        QVERIFY(text(rig.account->tokens()->at("refresh_token")) != refresh);
        QCOMPARE(rig.fileTokens()->at("refresh_token"), rig.account->tokens()->at("refresh_token"));
        // The new one works for the next refresh.
        rig.account->expireToken();
        QVERIFY(rig.accessToken());
        QCOMPARE(rig.fake.refreshes(), 2);
    }

    void expireTokenForcesARefresh()
    {
        Rig rig;
        rig.hold();
        QCOMPARE(rig.accessToken(), QStringLiteral("stored-access"));
        rig.account->expireToken();
        const std::optional<QString> token = rig.accessToken();
        QCOMPARE(token, rig.fake.lastAccessToken());
        QCOMPARE(rig.fake.refreshes(), 1);
    }

    void refusedRefreshSignsOut_data()
    {
        QTest::addColumn<bool>("hasRefreshToken");
        QTest::newRow("refresh token refused") << true;
        // Nothing could ever renew it: as good as refused.
        QTest::newRow("no refresh token") << false;
    }

    void refusedRefreshSignsOut()
    {
        QFETCH(bool, hasRefreshToken);
        Rig rig;
        rig.hold(3600, hasRefreshToken);
        QCOMPARE(rig.account->tokens()->at("refresh_token").is_null(), !hasRefreshToken);
        rig.account->expireToken();
        rig.fake.revokeRefreshTokens();
        int notifications = 0;
        QObject::connect(rig.account.get(), &SpotifyAccount::changed, [&] { ++notifications; });

        QCOMPARE(rig.accessToken(), std::nullopt);
        QCOMPARE(rig.fake.refreshes(), hasRefreshToken ? 1 : 0);
        QCOMPARE(rig.account->status(), SpotifyStatus::disconnected);
        QVERIFY(!rig.account->isConnected());
        QVERIFY(!rig.account->tokens());
        QCOMPARE(rig.account->message(), QStringLiteral("You were signed out. Connect again to continue."));
        QVERIFY(notifications > 0);
        rig.account->tokenFileQueue().flush();
        QVERIFY(!rig.fileExists());
    }

    void failedRefreshKeepsTheLink()
    {
        Rig rig;
        bool down = true;
        rig.fake.server().route("POST", QStringLiteral("/api/token"), [&](const FakeServer::Request &) {
            if (down)
                return FakeServer::Response::json("{\"error\":\"server_error\"}", 503);
            return FakeServer::Response::json("{\"access_token\":\"back\",\"expires_in\":3600}");
        });
        const QString refresh = rig.hold();
        rig.account->expireToken();

        QCOMPARE(rig.accessToken(), std::nullopt);
        QVERIFY(rig.account->isOffline());
        QCOMPARE(rig.account->status(), SpotifyStatus::connected);
        QVERIFY(rig.account->message().isEmpty());
        QCOMPARE(text(rig.account->tokens()->at("access_token")), QStringLiteral("stored-access"));
        QCOMPARE(text(rig.fileTokens()->at("access_token")), QStringLiteral("stored-access"));

        // A later call tries again.
        down = false;
        QCOMPARE(rig.accessToken(), QStringLiteral("back"));
        QVERIFY(!rig.account->isOffline());
        QCOMPARE(text(rig.account->tokens()->at("refresh_token")), refresh);
    }

    void tokenAnswerDefaults_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<qint64>("expiresInMs");
        QTest::addColumn<QString>("scope");
        QTest::newRow("full") << QByteArray("{\"access_token\":\"a\",\"expires_in\":120,\"scope\":\"streaming\",\"refresh_token\":\"r\"}")
                              << qint64(120000) << "streaming";
        QTest::newRow("no scope, no expires_in") << QByteArray("{\"access_token\":\"a\",\"refresh_token\":\"r\"}")
                                                 << qint64(3600000) << AllScopes;
        QTest::newRow("absurd expires_in") << QByteArray("{\"access_token\":\"a\",\"expires_in\":1e300}")
                                           << std::numeric_limits<qint64>::max() << AllScopes;
    }

    void tokenAnswerDefaults()
    {
        QFETCH(QByteArray, answer);
        QFETCH(qint64, expiresInMs);
        QFETCH(QString, scope);
        Rig rig;
        rig.account->storeTokens(boost::json::parse(answer.toStdString()).as_object());
        const boost::json::object map = *rig.account->tokens();
        const qint64 expected = expiresInMs == std::numeric_limits<qint64>::max() ? expiresInMs : rig.clock.nowMs() + expiresInMs;
        QCOMPARE(map.at("expires_at").as_int64(), expected);
        QCOMPARE(text(map.at("scope")), scope);
        QVERIFY(!map.contains("guard"));
        QCOMPARE(*rig.fileTokens(), map);
    }

    void guardAtLoad_data()
    {
        QTest::addColumn<QString>("fileGuard"); // empty: no "guard" key
        QTest::addColumn<bool>("getterSet");
        QTest::addColumn<QString>("lockGuard"); // empty: the lock has none
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("guardAfter"); // in the file; empty: no key

        QTest::newRow("neither has one") << QString() << true << QString() << true << QString();
        QTest::newRow("lock has one: stamped") << QString() << true << "G1" << true << "G1";
        QTest::newRow("same guard") << "G1" << true << "G1" << true << "G1";
        QTest::newRow("another lock's") << "G1" << true << "G2" << false << QString();
        QTest::newRow("lock has none") << "G1" << true << QString() << false << QString();
        QTest::newRow("no lock wired") << "G1" << false << QString() << false << QString();
    }

    void guardAtLoad()
    {
        QFETCH(QString, fileGuard);
        QFETCH(bool, getterSet);
        QFETCH(QString, lockGuard);
        QFETCH(bool, accepted);
        QFETCH(QString, guardAfter);

        Rig rig;
        rig.getterSet = getterSet;
        if (!lockGuard.isEmpty())
            rig.lockGuard = lockGuard;
        rig.makeAccount();
        boost::json::object stored = rig.storedMap(3600 * 1000);
        if (!fileGuard.isEmpty())
            stored["guard"] = fileGuard.toStdString();
        rig.writeFile(stored);
        rig.load();

        QCOMPARE(rig.account->isConnected(), accepted);
        QCOMPARE(rig.account->status(), accepted ? SpotifyStatus::connected : SpotifyStatus::disconnected);
        QVERIFY(rig.account->message().isEmpty());
        rig.account->tokenFileQueue().flush();
        QCOMPARE(rig.fileExists(), accepted);
        if (!accepted) {
            QVERIFY(!rig.account->tokens());
            QCOMPARE(rig.fake.server().requestCount(QStringLiteral("/v1/me")), 0);
            return;
        }
        const boost::json::object file = *rig.fileTokens();
        QCOMPARE(file.contains("guard"), !guardAfter.isEmpty());
        if (!guardAfter.isEmpty())
            QCOMPARE(text(file.at("guard")), guardAfter);
        QCOMPARE(file.at("access_token"), stored.at("access_token"));
        // The profile is fetched with the loaded token.
        QCOMPARE(rig.fake.server().requestCount(QStringLiteral("/v1/me")), 1);
    }

    void unusableFilesAreLeftAlone_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not json") << QByteArray("{\"access_token\":");
        QTest::newRow("a list") << QByteArray("[1,2]");
    }

    void unusableFilesAreLeftAlone()
    {
        QFETCH(QByteArray, content);
        Rig rig;
        rig.folder.protectedFile(FileName).writeBytes(content);
        rig.load();
        QCOMPARE(rig.account->status(), SpotifyStatus::disconnected);
        QVERIFY(!rig.account->tokens());
        QCOMPARE(rig.folder.protectedFile(FileName).readText(), QString::fromUtf8(content));
    }

    void guardChangeRestampsTheFile()
    {
        Rig rig;
        rig.lockGuard = QStringLiteral("G1");
        rig.makeAccount();
        rig.writeFile(rig.storedMap(3600 * 1000));
        rig.load();
        rig.account->stampGuard(QStringLiteral("G2"));
        QCOMPARE(text(rig.account->tokens()->at("guard")), QStringLiteral("G2"));
        QCOMPARE(text(rig.fileTokens()->at("guard")), QStringLiteral("G2"));
        // No guard known: nothing changes.
        rig.account->stampGuard(std::nullopt);
        QCOMPARE(text(rig.fileTokens()->at("guard")), QStringLiteral("G2"));
    }

    void disconnectDuringARefreshLeavesNoFile()
    {
        Rig rig;
        rig.hold();
        rig.account->expireToken();
        rig.account->tokenFileQueue().flush();
        QVERIFY(rig.fileExists());
        auto probe = startProbe(rig.account->validAccessToken());
        QVERIFY(!probe->done);
        rig.account->disconnect();
        QTRY_VERIFY(probe->done);
        QCOMPARE(rig.fake.refreshes(), 1);
        QVERIFY(probe->value);
        QCOMPARE(*probe->value, std::nullopt);
        QVERIFY(!rig.account->tokens());
        QCOMPARE(rig.account->status(), SpotifyStatus::disconnected);
        QTRY_VERIFY(!rig.account->tokenFileQueue().hasPending());
        QVERIFY(!rig.fileExists());
    }

    void lateRefreshNeverOverwritesANewerLink()
    {
        Rig rig;
        rig.hold();
        rig.account->expireToken();
        auto probe = startProbe(rig.account->validAccessToken());
        // A sign-in lands while the refresh is out.
        rig.account->storeTokens(boost::json::parse(R"({"access_token":"newer","refresh_token":"n"})").as_object());
        QTRY_VERIFY(probe->done);
        QCOMPARE(rig.fake.refreshes(), 1);
        QCOMPARE(probe->value, std::optional<std::optional<QString>>(QStringLiteral("newer")));
        QCOMPARE(text(rig.account->tokens()->at("access_token")), QStringLiteral("newer"));
        QCOMPARE(text(rig.fileTokens()->at("access_token")), QStringLiteral("newer"));
    }

    void fileOperationsLandInOrder()
    {
        Rig rig;
        // A write still waiting when the link goes can never bring the file back.
        rig.account->storeTokens(boost::json::parse(R"({"access_token":"a1","refresh_token":"r"})").as_object());
        rig.account->disconnect();
        QTRY_VERIFY(!rig.account->tokenFileQueue().hasPending());
        QVERIFY(!rig.fileExists());

        // Two writes in a row: the later one is what stays.
        rig.account->storeTokens(boost::json::parse(R"({"access_token":"a2","refresh_token":"r"})").as_object());
        rig.account->storeTokens(boost::json::parse(R"({"access_token":"a3"})").as_object());
        QTRY_VERIFY(!rig.account->tokenFileQueue().hasPending());
        const std::optional<boost::json::object> file = rig.fileTokens();
        QVERIFY(file);
        QCOMPARE(text(file->at("access_token")), QStringLiteral("a3"));
        QCOMPARE(text(file->at("refresh_token")), QStringLiteral("r"));
    }

    void withoutALinkThereIsNoToken()
    {
        Rig rig;
        QCOMPARE(rig.accessToken(), std::nullopt);
        rig.account->expireToken();
        rig.account->stampGuard(QStringLiteral("G"));
        QVERIFY(!rig.account->tokens());
        QCOMPARE(rig.fake.server().requestCount(), 0);
        rig.load(); // no file
        QCOMPARE(rig.account->status(), SpotifyStatus::disconnected);
    }
};

QTEST_GUILESS_MAIN(SpotifyTokensTest)
#include "spotify_tokens_test.moc"
