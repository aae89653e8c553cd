#include "account/security/key_derivation.h"
#include "account/security/security_state.h"
#include "core/appdata/app_data_folder.h"
#include "core/appdata/json_files.h"
#include "core/records/json_fields.h"
#include "support/manual_clock.h"
#include "platform/protect/data_protector.h"

#include "support/temp_app_data.h"

#include <QCoroTask>
#include <QDir>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace {

constexpr qint64 Now = 1'700'000'000'000;
constexpr qint64 Day = 24 * 3600 * 1000;
// Few rounds keep the tests quick; the count is stored with the hash.
constexpr qint64 TestIterations = 1000;

const QString Salt = QString::fromLatin1(QByteArray("0123456789abcdef").toBase64());

QString hashOf(const QString &password)
{
    return QString::fromLatin1(KeyDerivation::derive(password.toUtf8(), "0123456789abcdef", TestIterations)->toBase64());
}

boost::json::value text(const QString &value)
{
    return JsonFields::string(value);
}

// A security.json of a password "correct horse 7" that this app could have written.
boost::json::object passwordFile()
{
    return boost::json::object{
        {"hash", text(hashOf(QStringLiteral("correct horse 7")))},
        {"salt", text(Salt)},
        {"iterations", TestIterations},
        {"verified", "someone@gmail.com"},
        {"failed", 2},
        {"wait_until", nullptr},
        {"remember_until", nullptr},
        {"two_step", false},
        {"guard", "AAAAAAAAAAAAAAAAAAAAAAAA"},
        {"activity", boost::json::array{}},
    };
}

struct Folder {
    Folder()
        : protector(std::make_shared<DataProtector>(std::vector<QByteArray>{QByteArray(DataProtector::KeySize, 'k')}))
        , folder(appData.appFolder(), protector)
    {
        QDir().mkpath(appData.appFolder());
    }

    void write(const boost::json::value &value) const { writeJsonFile(folder, SecurityState::FileName, value); }
    void writeProtected(const QByteArray &text) const { folder.protectedFile(SecurityState::FileName).writeBytes(text); }
    void writeRaw(const QByteArray &bytes) const { appData.writeFile(QStringLiteral("Tallowen/security.json"), bytes); }
    QByteArray raw() const { return appData.readFile(QStringLiteral("Tallowen/security.json")); }
    QString stored() const { return QString::fromStdString(JsonFields::compact(readJsonFile(folder, SecurityState::FileName))); }
    QStringList files() const { return QDir(appData.appFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    TempAppData appData;
    std::shared_ptr<DataProtector> protector;
    AppDataFolder folder;
    ManualClock clock{Now};
};

} // namespace

class SecurityStateTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void withoutFileNothingIsGuarded()
    {
        Folder f;
        SecurityState state(f.folder, f.clock);
        QVERIFY(!state.hasPassword());
        QVERIFY(!state.isLocked());
        QVERIFY(!state.guard());
        QVERIFY(!state.needsRecovery());
        QCOMPARE(state.iterations(), qint64(120000));
        QVERIFY(!QCoro::waitFor(state.checkPassword(QStringLiteral("anything 1"))));
        QVERIFY(f.files().isEmpty());
    }

    void writesEveryKeyInOrderAndReadsItBack()
    {
        Folder f;
        boost::json::object file = passwordFile();
        file["wait_until"] = Now + 30000;
        file["remember_until"] = Now + Day;
        file["two_step"] = true;
        file["activity"] = boost::json::array{
            boost::json::object{{"k", "wrongPassword"}, {"t", Now - 5}},
            boost::json::object{{"k", "emailVerified"}, {"t", Now - 9}, {"d", "someone@gmail.com"}},
        };
        f.write(file);
        const QString written = QString::fromStdString(JsonFields::compact(file));

        SecurityState state(f.folder, f.clock);
        QVERIFY(state.hasPassword());
        QCOMPARE(state.failedCount(), qint64(2));
        QCOMPARE(state.waitUntilMs(), std::optional<qint64>(Now + 30000));
        QVERIFY(state.twoStep());
        QVERIFY(state.isPcRemembered());
        QVERIFY(!state.isLocked());
        QCOMPARE(state.recentActivity().size(), 2);
        QCOMPARE(state.recentActivity().at(1).detail, QStringLiteral("someone@gmail.com"));
        state.save();
        QCOMPARE(f.stored(), written);
        QVERIFY(f.raw().startsWith("TLW1"));

        SecurityState empty(AppDataFolder(f.appData.path(QStringLiteral("other")), f.protector), f.clock);
        QDir().mkpath(f.appData.path(QStringLiteral("other")));
        empty.save();
        QCOMPARE(QString::fromStdString(JsonFields::compact(readJsonFile(
                     AppDataFolder(f.appData.path(QStringLiteral("other")), f.protector), SecurityState::FileName))),
                 QStringLiteral("{\"hash\":null,\"salt\":null,\"iterations\":120000,\"verified\":null,\"failed\":0,"
                                "\"wait_until\":null,\"remember_until\":null,\"two_step\":false,\"guard\":null,"
                                "\"activity\":[]}"));
    }

    void passwordWithoutGuardGainsOneAtOnce()
    {
        Folder f;
        boost::json::object file = passwordFile();
        file.erase("guard");
        f.write(file);
        SecurityState state(f.folder, f.clock);
        QVERIFY(state.guard());
        QVERIFY(QRegularExpression(QStringLiteral("^[A-Za-z0-9_-]{24}$")).match(*state.guard()).hasMatch());
        QVERIFY(f.stored().contains(QStringLiteral("\"guard\":\"") + *state.guard() + u'"'));
        SecurityState again(f.folder, f.clock);
        QCOMPARE(again.guard(), state.guard());
    }

    void guardsAreFreshAndUrlSafe()
    {
        const QString first = SecurityState::makeGuard();
        QCOMPARE(first.size(), 24);
        QVERIFY(!first.contains(u'=') && !first.contains(u'+') && !first.contains(u'/'));
        QVERIFY(first != SecurityState::makeGuard());
    }

    void lockedAtStartUnlessRemembered_data()
    {
        QTest::addColumn<bool>("password");
        QTest::addColumn<QVariant>("rememberUntil");
        QTest::addColumn<bool>("locked");
        QTest::newRow("remembered") << true << QVariant(Now + Day) << false;
        QTest::newRow("remembered until now") << true << QVariant(Now) << true;
        QTest::newRow("remembered until yesterday") << true << QVariant(Now - Day) << true;
        QTest::newRow("never remembered") << true << QVariant() << true;
        QTest::newRow("no password") << false << QVariant(Now - Day) << false;
    }

    void lockedAtStartUnlessRemembered()
    {
        QFETCH(bool, password);
        QFETCH(QVariant, rememberUntil);
        QFETCH(bool, locked);
        Folder f;
        boost::json::object file = passwordFile();
        if (!password) {
            file["hash"] = nullptr;
            file["salt"] = nullptr;
        }
        file["remember_until"] = rememberUntil.isValid() ? boost::json::value(rememberUntil.toLongLong()) : nullptr;
        f.write(file);
        SecurityState state(f.folder, f.clock);
        QCOMPARE(state.isLocked(), locked);
        QVERIFY(!state.needsRecovery());
    }

    void fieldsOfOtherTypesTakeDefaults_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("read");
        QTest::newRow("two_step as text") << QByteArray("two_step") << QByteArray("\"true\"") << QStringLiteral("false");
        QTest::newRow("two_step as 1") << QByteArray("two_step") << QByteArray("1") << QStringLiteral("false");
        QTest::newRow("failed as double") << QByteArray("failed") << QByteArray("7.9") << QStringLiteral("7");
        QTest::newRow("failed as text") << QByteArray("failed") << QByteArray("\"5\"") << QStringLiteral("0");
        QTest::newRow("failed below zero") << QByteArray("failed") << QByteArray("-3") << QStringLiteral("0");
        QTest::newRow("failed beyond any count") << QByteArray("failed") << QByteArray("1e300") << QStringLiteral("1000000000");
        QTest::newRow("wait_until as text") << QByteArray("wait_until") << QByteArray("\"soon\"") << QStringLiteral("none");
        QTest::newRow("wait_until as double") << QByteArray("wait_until") << QByteArray("1700000030000.7")
                                              << QStringLiteral("1700000030000");
        QTest::newRow("verified as number") << QByteArray("verified") << QByteArray("5") << QStringLiteral("none");
        QTest::newRow("iterations as double") << QByteArray("iterations") << QByteArray("1000.9") << QStringLiteral("1000");
        QTest::newRow("iterations null") << QByteArray("iterations") << QByteArray("null") << QStringLiteral("120000");
        QTest::newRow("iterations at the top") << QByteArray("iterations") << QByteArray("10000000")
                                               << QStringLiteral("10000000");
    }

    void fieldsOfOtherTypesTakeDefaults()
    {
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, json);
        QFETCH(QString, read);
        Folder f;
        boost::json::object file = passwordFile();
        file[std::string_view(key.constData(), size_t(key.size()))] = boost::json::parse(json.toStdString());
        f.write(file);
        SecurityState state(f.folder, f.clock);
        QVERIFY(!state.needsRecovery());
        QVERIFY(state.hasPassword());
        const auto orNone = [](const auto &value) { return value ? QString(QVariant(*value).toString()) : QStringLiteral("none"); };
        QString actual;
        if (key == "two_step")
            actual = state.twoStep() ? QStringLiteral("true") : QStringLiteral("false");
        else if (key == "failed")
            actual = QString::number(state.failedCount());
        else if (key == "wait_until")
            actual = orNone(state.waitUntilMs());
        else if (key == "verified")
            actual = orNone(state.verifiedEmail());
        else
            actual = QString::number(state.iterations());
        QCOMPARE(actual, read);
    }

    void checksTheStoredPassword()
    {
        Folder f;
        f.write(passwordFile());
        SecurityState state(f.folder, f.clock);
        QVERIFY(QCoro::waitFor(state.checkPassword(QStringLiteral("correct horse 7"))));
        QVERIFY(!QCoro::waitFor(state.checkPassword(QStringLiteral("correct horse 8"))));
        QVERIFY(!QCoro::waitFor(state.checkPassword(QStringLiteral(" correct horse 7"))));
        QVERIFY(!QCoro::waitFor(state.checkPassword(QString())));
    }

    void verifiedGmailIsComparedNormalised()
    {
        Folder f;
        f.write(passwordFile());
        SecurityState state(f.folder, f.clock);
        QVERIFY(state.isVerifiedEmail(QStringLiteral("  SomeOne@Gmail.com ")));
        QVERIFY(!state.isVerifiedEmail(QStringLiteral("someone2@gmail.com")));
        SecurityState none(AppDataFolder(), f.clock);
        QVERIFY(!none.isVerifiedEmail(QString()));
    }

    void activityKeepsTheSixtyNewest()
    {
        Folder f;
        SecurityState state(f.folder, f.clock);
        for (int i = 0; i < 61; ++i) {
            state.logEvent(i == 0 ? SecurityEvent::passwordSet : SecurityEvent::wrongPassword,
                           i == 60 ? QStringLiteral("last") : QString());
            f.clock.advance(1000);
        }
        const QList<ActivityEntry> log = state.recentActivity();
        QCOMPARE(log.size(), 60);
        QCOMPARE(log.first().detail, QStringLiteral("last"));
        QCOMPARE(log.first().timeMs, Now + 60 * 1000);
        QCOMPARE(log.last().kind, SecurityEvent::wrongPassword); // the first, passwordSet, is gone
        QCOMPARE(log.last().timeMs, Now + 1000);
        state.save();
        const QString stored = f.stored();
        QVERIFY(stored.contains(QStringLiteral("{\"k\":\"wrongPassword\",\"t\":1700000060000,\"d\":\"last\"}")));
        QVERIFY(stored.contains(QStringLiteral("{\"k\":\"wrongPassword\",\"t\":1700000059000}")));

        SecurityState again(f.folder, f.clock);
        QCOMPARE(again.recentActivity(), log);
        QCOMPARE(again.recentActivity().at(1).detail, QString());
    }

    void activityOfUnknownKindsIsSkipped()
    {
        Folder f;
        boost::json::array entries{
            boost::json::object{{"k", "unlocked"}, {"t", 10.9}, {"d", "remembered for 30 days"}},
            boost::json::object{{"k", "selfDestruct"}, {"t", 11}},
            boost::json::object{{"k", "forgotPc"}, {"t", "yesterday"}},
            boost::json::object{{"t", 12}},
            "twoStepOn",
            boost::json::object{{"k", "twoStepOn"}, {"t", 13}, {"d", 42}},
        };
        for (int i = 0; i < 100; ++i)
            entries.push_back(boost::json::object{{"k", "lockedOut"}, {"t", 100 + i}});
        boost::json::object file = passwordFile();
        file["activity"] = entries;
        f.write(file);
        SecurityState state(f.folder, f.clock);
        const QList<ActivityEntry> log = state.recentActivity();
        QCOMPARE(log.size(), 60);
        QCOMPARE(log.at(0), (ActivityEntry{SecurityEvent::unlocked, 10, QStringLiteral("remembered for 30 days")}));
        QCOMPARE(log.at(1), (ActivityEntry{SecurityEvent::twoStepOn, 13, QStringLiteral("42")}));
        QCOMPARE(log.at(2).kind, SecurityEvent::lockedOut);
    }

    // A file this app could not have written never reads as "no password": the state is locked,
    // without guard (stored sign-ins go), and the file stays as it is until a new password is set.
    void damagedFileNeedsRecovery_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("protect");
        QTest::addColumn<bool>("keepsGmail");

        const auto with = [](std::string_view key, const boost::json::value &value) {
            boost::json::object file = passwordFile();
            file[key] = value;
            return QByteArray::fromStdString(JsonFields::compact(file));
        };
        const auto without = [](std::string_view key) {
            boost::json::object file = passwordFile();
            file.erase(key);
            return QByteArray::fromStdString(JsonFields::compact(file));
        };
        const QString shortHash = QString::fromLatin1(QByteArray(31, 'x').toBase64());
        QTest::newRow("missing salt") << without("salt") << true << true;
        QTest::newRow("missing hash") << without("hash") << true << true;
        QTest::newRow("salt null") << with("salt", nullptr) << true << true;
        QTest::newRow("huge iterations") << with("iterations", 10'000'001) << true << true;
        QTest::newRow("iterations past any integer") << with("iterations", 1e300) << true << true;
        QTest::newRow("too few iterations") << with("iterations", 999) << true << true;
        QTest::newRow("no iterations") << with("iterations", 0) << true << true;
        QTest::newRow("negative iterations") << with("iterations", -120000) << true << true;
        QTest::newRow("iterations as text") << with("iterations", "120000") << true << true;
        QTest::newRow("hash as number") << with("hash", 12345) << true << true;
        QTest::newRow("salt as array") << with("salt", boost::json::array{1, 2}) << true << true;
        QTest::newRow("hash not Base64") << with("hash", "*not base64*") << true << true;
        QTest::newRow("hash without padding") << with("hash", text(hashOf(QStringLiteral("x1234567")).chopped(1))) << true << true;
        QTest::newRow("hash of 31 bytes") << with("hash", text(shortHash)) << true << true;
        QTest::newRow("salt empty") << with("salt", "") << true << true;
        QTest::newRow("an array") << QByteArray("[1,2,3]") << true << false;
        QTest::newRow("not JSON") << QByteArray("{\"hash\":") << true << false;
        QTest::newRow("not UTF-8") << QByteArray("{\"hash\":\"\xff\"}") << true << false;
        QTest::newRow("a damaged blob") << QByteArray("TLW1 this is no cipher text at all, just noise") << false << false;
    }

    void damagedFileNeedsRecovery()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, protect);
        QFETCH(bool, keepsGmail);
        Folder f;
        if (protect)
            f.writeProtected(content);
        else
            f.writeRaw(content);
        const QByteArray before = f.raw();

        {
            SecurityState state(f.folder, f.clock);
            QVERIFY(state.needsRecovery());
            QVERIFY(state.isLocked());
            QVERIFY(!state.hasPassword());
            QVERIFY(!state.guard());
            QVERIFY(!QCoro::waitFor(state.checkPassword(QStringLiteral("correct horse 7"))));
            QCOMPARE(state.isVerifiedEmail(QStringLiteral("someone@gmail.com")), keepsGmail);
            state.logEvent(SecurityEvent::emailVerified, QStringLiteral("someone@gmail.com"));
            state.save();
            QCOMPARE(f.raw(), before);
            QCOMPARE(f.files(), QStringList{SecurityState::FileName});
        }

        // The next start is just as locked.
        SecurityState again(f.folder, f.clock);
        QVERIFY(again.needsRecovery());
        QVERIFY(again.isLocked());

        // Setting a new password moves the damaged file aside, kept as it was, and saves anew.
        again.endRecovery();
        QVERIFY(!again.needsRecovery());
        again.save();
        const QStringList files = f.files();
        QCOMPARE(files.size(), 2);
        QVERIFY(files.contains(SecurityState::FileName));
        const QString aside = files.at(files.at(0) == SecurityState::FileName ? 1 : 0);
        QVERIFY(aside.startsWith(QStringLiteral("security.json.unreadable-")));
        QCOMPARE(f.appData.readFile(QStringLiteral("Tallowen/") + aside), before);
        QVERIFY(f.stored().startsWith(QStringLiteral("{\"hash\":null,")));
    }

    // A file only a keyring that did not answer could open is neither read as empty nor moved.
    void fileOfASilentKeyringIsLeftInPlace()
    {
        Folder f;
        f.write(passwordFile());
        const QByteArray before = f.raw();
        const auto silent = std::make_shared<DataProtector>(std::vector<QByteArray>{QByteArray(32, 'z')}, true);
        SecurityState state(AppDataFolder(f.appData.appFolder(), silent), f.clock);
        QVERIFY(state.needsRecovery());
        QVERIFY(state.isLocked());
        state.endRecovery();
        state.save();
        QCOMPARE(f.raw(), before);
        QCOMPARE(f.files(), QStringList{SecurityState::FileName});
    }

    void plainFileOfAnOlderVersionIsStoredProtected()
    {
        Folder f;
        f.writeRaw(QByteArray::fromStdString(JsonFields::compact(passwordFile())));
        SecurityState state(f.folder, f.clock);
        QVERIFY(state.hasPassword());
        QVERIFY(!state.needsRecovery());
        QVERIFY(f.raw().startsWith("TLW1"));
        QCOMPARE(f.stored(), QString::fromStdString(JsonFields::compact(passwordFile())));
    }
};

QTEST_GUILESS_MAIN(SecurityStateTest)
#include "security_state_test.moc"
