#include "platform/protect/data_protector.h"
#include "platform/protect/keyring_key.h"

#include "support/temp_app_data.h"

#include <QCoroTask>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace {

const QString SecretService = QStringLiteral("org.freedesktop.secrets");

// A Secret Service that takes every call and never answers: a keyring that hangs.
class SilentSecretService : public QDBusVirtualObject
{
public:
    QString introspect(const QString &) const override { return {}; }
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &) override
    {
        message.setDelayedReply(true);
        m_held.append(message);
        return true;
    }

private:
    QList<QDBusMessage> m_held;
};

} // namespace

// The keyring side of the protector against real Secret Services on the test session's private
// bus: gnome-keyring in a throw-away home, and one that never answers. Nothing runs when another
// Secret Service already owns the name (a developer's own keyring is never touched).
class KeyringKeyTest : public QObject
{
    Q_OBJECT

private:
    bool busIsFree()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        return bus.isConnected() && !bus.interface()->isServiceRegistered(SecretService).value();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The keyring library would otherwise pick a desktop's own wallet.
        qputenv("XDG_CURRENT_DESKTOP", "GNOME");
    }

    void keyLivesInTheKeyringWhenItAnswers()
    {
        if (!busIsFree())
            QSKIP("needs a session bus without a Secret Service (scripts/test provides one)");
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
        if (daemon.isEmpty())
            QSKIP("gnome-keyring-daemon is not installed");

        TempAppData appData;
        QVERIFY(QDir().mkpath(appData.path(QStringLiteral("home/.cache"))));
        QProcess keyring;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), appData.path(QStringLiteral("home")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), appData.path(QStringLiteral("home/share")));
        keyring.setProcessEnvironment(environment);
        keyring.start(daemon, {QStringLiteral("--foreground"), QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
        QVERIFY(keyring.waitForStarted());
        keyring.write("test password");
        keyring.closeWriteChannel();
        QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
        QTRY_VERIFY2_WITH_TIMEOUT(bus->isServiceRegistered(SecretService).value(), qPrintable(QString::fromLocal8Bit(keyring.readAllStandardError() + keyring.readAllStandardOutput())), 15000);
        if (bus->servicePid(SecretService).value() != uint(keyring.processId())) {
            keyring.kill();
            QSKIP("another Secret Service took the name");
        }

        const KeyringKey key(10000);
        const KeyringKey::Lookup before = QCoro::waitFor(key.read());
        QCOMPARE(before.status, KeyringKey::Status::NoSuchItem);

        DataProtector::Options options;
        options.keyFolder = appData.keyFolder();
        options.keyringTimeoutMs = 10000;
        const auto protector = QCoro::waitFor(DataProtector::open(options));
        QVERIFY(protector->hasKey());
        QVERIFY(!protector->isPartial());
        // Stored in the keyring, so no key file was needed.
        QVERIFY(!QFileInfo::exists(appData.keyFolder() + QStringLiteral("/data-protection.key")));
        const KeyringKey::Lookup after = QCoro::waitFor(key.read());
        QCOMPARE(after.status, KeyringKey::Status::Found);
        QCOMPARE(after.key.size(), DataProtector::KeySize);

        const QByteArray blob = *protector->protect("private", "settings.json");
        const auto again = QCoro::waitFor(DataProtector::open(options));
        QCOMPARE(again->unprotect(blob, "settings.json"), QByteArray("private"));

        keyring.terminate();
        if (!keyring.waitForFinished(5000))
            keyring.kill();
        QTRY_VERIFY_WITH_TIMEOUT(!bus->isServiceRegistered(SecretService).value(), 5000);
    }

    void silentKeyringIsWaitedForOnlyBriefly()
    {
        if (!busIsFree())
            QSKIP("needs a session bus without a Secret Service (scripts/test provides one)");
        QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("silent-keyring"));
        SilentSecretService silent;
        QVERIFY(bus.registerVirtualObject(QStringLiteral("/"), &silent, QDBusConnection::SubPath));
        QVERIFY(bus.registerService(SecretService));

        TempAppData appData;
        QCOMPARE(QCoro::waitFor(KeyringKey(300).read()).status, KeyringKey::Status::TimedOut);

        // No key anywhere it could look: a key file is made, and the protector knows the keyring
        // may still hold the key of older files.
        DataProtector::Options options;
        options.keyFolder = appData.keyFolder();
        options.keyringTimeoutMs = 300;
        const auto protector = QCoro::waitFor(DataProtector::open(options));
        QVERIFY(protector->hasKey());
        QVERIFY(protector->isPartial());
        QVERIFY(QFileInfo::exists(appData.keyFolder() + QStringLiteral("/data-protection.key")));

        bus.unregisterService(SecretService);
        bus.unregisterObject(QStringLiteral("/"), QDBusConnection::UnregisterTree);
        QDBusConnection::disconnectFromBus(QStringLiteral("silent-keyring"));
    }
};

QTEST_GUILESS_MAIN(KeyringKeyTest)
#include "keyring_key_test.moc"
