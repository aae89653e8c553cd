/*
 * Checks how DataProtector gets its key, from the keyring or a key file, and how it seals and
 * opens blobs with it, using files in a TempAppData folder. A private D-Bus session bus without a
 * keyring runs for the whole class. initTestCase must put its address into the environment before
 * the first test connects, because the connection reads it only once. Tests of the blob format
 * construct a DataProtector from given keys, while tests of a program start go through
 * DataProtector::open and wait for its coroutine with QCoro::waitFor.
 */
#include "platform/protect/data_protector.h"
#include "platform/protect/key_file.h"
#include "platform/protect/keyring_key.h"

#include "support/temp_app_data.h"

#include <QCoroTask>
#include <QDBusConnection>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

QByteArray key(char fill)
{
    // The length must be KeySize, as keys of another length are not taken up. Different fill
    // characters give keys that are easy to tell apart.
    return QByteArray(DataProtector::KeySize, fill);
}

mode_t modeOf(const QString &path)
{
    // lstat describes a link itself and not its target, so a link in place of the key file would
    // show up. If the call fails, the zeroed struct gives mode 0, which matches none of the
    // expected modes.
    struct stat info {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 0777;
}

DataProtector::Options keyFileOnly(const TempAppData &appData)
{
    // sealedFolder is not set here; a test that needs the check for sealed files adds it.
    DataProtector::Options options;
    options.useKeyring = false;
    options.keyFolder = appData.keyFolder();
    return options;
}

} // namespace

class DataProtectorTest : public QObject
{
    Q_OBJECT

private:
    // A session bus of this test's own on which no keyring runs or can be started: a desktop
    // whose keyring daemon did not come up.
    QProcess m_bus;
    // Holds the daemon's configuration and its socket, so it has to outlive the bus's use by the
    // tests.
    QTemporaryDir m_busFolder;

    bool startBareBus()
    {
        const QString config = m_busFolder.filePath(QStringLiteral("bus.conf"));
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        // With "unix:dir=" the daemon picks the socket's name itself, so the address is known only
        // once it is printed. The configuration names no service folder, which is why no keyring
        // can be started on demand.
        file.write("<busconfig><type>session</type><listen>unix:dir=" + QFile::encodeName(m_busFolder.path())
                   + "</listen><policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                     "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>");
        // Flushes the configuration before the daemon reads it.
        file.close();
        // Without --nofork the daemon could detach, and killing m_bus would no longer reach it.
        m_bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + config, QStringLiteral("--print-address"),
                                                    QStringLiteral("--nofork")});
        // The printed address doubles as the sign that the bus is listening; five seconds without
        // output count as a failure.
        if (!m_bus.waitForStarted() || !m_bus.waitForReadyRead(5000))
            return false;
        const QByteArray address = m_bus.readLine().trimmed();
        if (address.isEmpty())
            return false;
        // Read on first use, by Qt's bus connection and by the keyring library alike.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        return true;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A failure in initTestCase keeps the test functions from running, so none of them can
        // reach the user's real session bus by mistake.
        QVERIFY(m_busFolder.isValid());
        QVERIFY2(startBareBus(), "dbus-daemon did not start");
    }

    void cleanupTestCase()
    {
        m_bus.kill();
        // Waits for the exit so that the QProcess is not destroyed while its program still runs.
        m_bus.waitForFinished();
    }

    // The key of the user's files lived in the keyring, and this time no keyring is on the bus.
    // A new key would open none of them: each would look damaged and be moved aside, and the
    // lock would come up with no password to check. No key is made and nothing is touched.
    void noKeyringOverSealedFilesMakesNoKey()
    {
        TempAppData appData;
        QVERIFY(QDir().mkpath(appData.appFolder()));
        // Stands for the key that lived in the keyring. It is written nowhere, so no start below
        // can find it.
        const DataProtector keyring({key('r')});
        const QByteArray sealed = *keyring.protect(R"({"hash":"x"})", "security.json");
        QVERIFY(appData.writeFile(QStringLiteral("Tallowen/security.json"), sealed));

        // The bus must be reachable and yet answer NoService. With a dead bus the test would pass
        // without covering the case it is about.
        QVERIFY(QDBusConnection::sessionBus().isConnected());
        QCOMPARE(QCoro::waitFor(KeyringKey(2000).read()).status, KeyringKey::Status::NoService);
        DataProtector::Options options;
        options.keyFolder = appData.keyFolder();
        options.keyringTimeoutMs = 2000;
        // Tells open() where to look for sealed files; security.json in there is what makes it
        // hold back from creating a key.
        options.sealedFolder = appData.appFolder();
        const auto protector = QCoro::waitFor(DataProtector::open(options));
        QVERIFY(!protector->hasKey());
        QCOMPARE(protector->shortfall(), DataProtector::Shortfall::NoKey);
        QVERIFY(!protector->shortfallText().isEmpty());
        QVERIFY(!QFileInfo::exists(appData.keyFolder() + QStringLiteral("/data-protection.key")));
        // Byte for byte the same, and still under its own name: the file was neither rewritten nor
        // moved aside.
        QCOMPARE(appData.readFile(QStringLiteral("Tallowen/security.json")), sealed);

        // With a key file from an earlier start, that key is used, and files it does not open are
        // kept for the keyring that may come back.
        QVERIFY(KeyFile(appData.keyFolder()).create(key('f')));
        const auto withFile = QCoro::waitFor(DataProtector::open(options));
        // The key file holds 'f' while security.json was sealed with 'r'. So there is one key and
        // the protector works, but isPartial() reports that some files may need another.
        QCOMPARE(withFile->keyCount(), 1);
        QVERIFY(withFile->isPartial());

        // A first start, with nothing sealed yet, makes its key file as before.
        TempAppData fresh;
        // Both folders have to move to the fresh data: the old key folder now holds a key, and the
        // old app folder still holds a sealed file.
        options.keyFolder = fresh.keyFolder();
        options.sealedFolder = fresh.appFolder();
        const auto first = QCoro::waitFor(DataProtector::open(options));
        QVERIFY(first->hasKey());
        QVERIFY(QFileInfo::exists(fresh.keyFolder() + QStringLiteral("/data-protection.key")));
    }

    void keyIsMadeOnlyWhenNothingIsSealed()
    {
        TempAppData appData;
        QVERIFY(QDir().mkpath(appData.appFolder()));
        QVERIFY(!DataProtector::hasSealedFiles(appData.appFolder()));
        QVERIFY(appData.writeFile(QStringLiteral("Tallowen/errors.log"), "plain text, no blob"));
        // This has the magic and, with 4 + 40 bytes, more than the 32 of the smallest blob, yet a
        // file like this in charts/ must not count as sealed.
        QVERIFY(appData.writeFile(QStringLiteral("Tallowen/charts/x.json"), QByteArray("TLW1") + QByteArray(40, 'c')));
        QVERIFY(!DataProtector::hasSealedFiles(appData.appFolder()));
        QVERIFY(appData.writeFile(QStringLiteral("Tallowen/likes.json"), *DataProtector({key('l')}).protect("{}", "likes.json")));
        QVERIFY(DataProtector::hasSealedFiles(appData.appFolder()));

        // Without the keyring (and without its key file) the run goes without a key.
        DataProtector::Options options = keyFileOnly(appData);
        options.sealedFolder = appData.appFolder();
        const auto protector = QCoro::waitFor(DataProtector::open(options));
        QVERIFY(!protector->hasKey());
        QVERIFY(!QFileInfo::exists(appData.keyFolder() + QStringLiteral("/data-protection.key")));

        // Once the sealed files are gone on purpose, the run starts afresh with a key file.
        QVERIFY(QFile::remove(appData.path(QStringLiteral("Tallowen/likes.json"))));
        // The same object gains its key in place, with no second open(). The sealed file has to be
        // removed first, as the new key could not open it.
        QVERIFY(protector->startAfresh(appData.keyFolder()));
        QVERIFY(protector->hasKey());
        QCOMPARE(protector->shortfall(), DataProtector::Shortfall::None);
        const QByteArray blob = *protector->protect("x", "f");
        // Opens the blob with the key read back from disk. That proves the key in use is the
        // stored one, so a later start can read what this one writes.
        QCOMPARE(DataProtector({KeyFile(appData.keyFolder()).read().value()}).unprotect(blob, "f"), QByteArray("x"));
    }

    void roundTripWithTheBlobLayout()
    {
        const DataProtector protector({key('a')});
        const QByteArray plain = QByteArrayLiteral(R"({"volume":0.8})");
        const auto blob = protector.protect(plain, "settings.json");
        QVERIFY(blob);
        // Magic, nonce, ciphertext and tag. The ciphertext is as long as the text, so the 14 bytes
        // here give 4 + 12 + 14 + 16 = 46.
        QCOMPARE(blob->size(), 4 + 12 + plain.size() + 16);
        QVERIFY(blob->startsWith("TLW1"));
        QVERIFY(!blob->contains(plain));
        QCOMPARE(protector.unprotect(*blob, "settings.json"), plain);

        // A fresh nonce every time: the same text never gives the same blob.
        const auto second = protector.protect(plain, "settings.json");
        QVERIFY(second);
        // Compares bytes 4 to 15 alone, to show that the nonce itself changes and not just some
        // other part.
        QVERIFY(second->mid(4, 12) != blob->mid(4, 12));
        QCOMPARE(protector.unprotect(*second, "settings.json"), plain);
    }

    void emptyTextRoundTrips()
    {
        const DataProtector protector({key('a')});
        const auto blob = protector.protect({}, "x");
        QVERIFY(blob);
        QCOMPARE(blob->size(), 32);
        const auto plain = protector.unprotect(*blob, "x");
        // An empty text is a success with a value, unlike a blob that does not open, which has
        // none. Callers must test the optional and not whether the text is empty.
        QVERIFY(plain);
        QVERIFY(plain->isEmpty());
    }

    void damagedOrForeignBlobsDoNotOpen_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("tampered ciphertext") << "cipher";
        QTest::newRow("tampered tag") << "tag";
        QTest::newRow("tampered nonce") << "nonce";
        QTest::newRow("truncated") << "truncate";
        QTest::newRow("shorter than a header") << "short";
        QTest::newRow("other file name") << "name";
        QTest::newRow("other key") << "key";
        QTest::newRow("other magic") << "magic";
    }

    void damagedOrForeignBlobsDoNotOpen()
    {
        QFETCH(QString, damage);
        const DataProtector protector({key('a')});
        // The 17-byte text gives a 49-byte blob: magic in 0 to 3, nonce in 4 to 15, ciphertext in
        // 16 to 32, tag in 33 to 48. The positions changed below follow from this, so a change of
        // layout has to move them too.
        QByteArray blob = *protector.protect("some private text", "likes.json");
        QByteArray name = "likes.json";
        const DataProtector *reader = &protector;
        const DataProtector other({key('b')});
        // Each row changes one thing and leaves the rest valid, so no other fault can cause the
        // refusal. "short" keeps 20 bytes, below the 32 of an empty text's blob; "name" leaves the
        // blob whole and shows that it is bound to its file name.
        if (damage == QLatin1String("cipher"))
            blob[20] = char(blob[20] ^ 1);
        else if (damage == QLatin1String("tag"))
            blob[blob.size() - 1] = char(blob[blob.size() - 1] ^ 0x80);
        else if (damage == QLatin1String("nonce"))
            blob[5] = char(blob[5] ^ 1);
        else if (damage == QLatin1String("truncate"))
            blob.chop(1);
        else if (damage == QLatin1String("short"))
            blob.truncate(20);
        else if (damage == QLatin1String("name"))
            name = "history.json";
        else if (damage == QLatin1String("key"))
            reader = &other;
        else if (damage == QLatin1String("magic"))
            blob[3] = '2';
        QVERIFY(!reader->unprotect(blob, name));
    }

    void opensWithAnyKeyItHoldsAndProtectsWithTheFirst()
    {
        const DataProtector oldKey({key('b')});
        // The order matters: 'a' comes first and seals new blobs, while 'b' is kept only to open
        // older ones.
        const DataProtector both({key('a'), key('b')});
        const QByteArray fromOld = *oldKey.protect("old", "f");
        QCOMPARE(both.unprotect(fromOld, "f"), QByteArray("old"));
        const QByteArray fromBoth = *both.protect("new", "f");
        QCOMPARE(DataProtector({key('a')}).unprotect(fromBoth, "f"), QByteArray("new"));
        // Fails as it should, because the blob was sealed with 'a' alone and not with each key
        // held.
        QVERIFY(!oldKey.unprotect(fromBoth, "f"));
    }

    void withoutAKeyNothingIsProtected()
    {
        // Nine bytes are no key: they are dropped, neither padded nor stretched. protect() then
        // returns no value instead of handing back the plain text.
        const DataProtector none({QByteArray("too short")});
        QVERIFY(!none.hasKey());
        QVERIFY(!none.protect("x", "f"));
    }

    void keyFileIsMadeOnceAndPrivately()
    {
        TempAppData appData;
        QVERIFY(appData.isValid());
        const auto first = QCoro::waitFor(DataProtector::open(keyFileOnly(appData)));
        QVERIFY(first->hasKey());
        QVERIFY(!first->isPartial());
        const QString keyPath = appData.keyFolder() + QStringLiteral("/data-protection.key");
        // The file is the bare 32-byte key, with no header or line end.
        QCOMPARE(QFileInfo(keyPath).size(), 32);
        QCOMPARE(modeOf(keyPath), mode_t(0600));
        QCOMPARE(modeOf(appData.keyFolder()), mode_t(0700));
        // The key lies outside the folder of the files it opens, so a copy of that folder alone
        // does not include it.
        QVERIFY(!keyPath.startsWith(appData.appFolder()));

        // A later start finds the same key and opens what the first one wrote.
        const QByteArray blob = *first->protect("kept", "settings.json");
        const auto second = QCoro::waitFor(DataProtector::open(keyFileOnly(appData)));
        QCOMPARE(second->unprotect(blob, "settings.json"), QByteArray("kept"));
        // One key means the second start read the existing file and did not add a key of its own.
        QCOMPARE(second->keyCount(), 1);
    }

    void defaultKeyFolderFollowsXdgConfigHome()
    {
        TempAppData appData;
        // appData has to exist first, as KeyFile() without a folder is expected to resolve to the
        // key folder of this temporary tree.
        QCOMPARE(KeyFile().path(), appData.keyFolder() + QStringLiteral("/data-protection.key"));
        QVERIFY(!DataProtector::defaultOptions().useKeyring);
    }

    void keyFileOthersCouldReadIsNarrowed()
    {
        TempAppData appData;
        const KeyFile file(appData.keyFolder());
        // create() returns the key that is in force afterwards, which need not be the one passed
        // in, so callers must go on with the returned key.
        QCOMPARE(file.create(key('k')), key('k'));
        // A second create keeps the key that is already there.
        QCOMPARE(file.create(key('z')), key('k'));
        QVERIFY(QFile::setPermissions(file.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
        // read() also repairs the mode: it accepts the key from a file set to 0604 and leaves that
        // file at 0600.
        QCOMPARE(file.read(), key('k'));
        QCOMPARE(modeOf(file.path()), mode_t(0600));
    }

    void keyFileOfTheWrongSizeIsNoKey()
    {
        TempAppData appData;
        // The path is appData's key folder written relative to its root. Five bytes are there to
        // be read, so the missing value comes from the length and not from a missing file.
        QVERIFY(appData.writeFile(QStringLiteral(".config/tallowen/data-protection.key"), "short"));
        QVERIFY(!KeyFile(appData.keyFolder()).read());
    }
};

QTEST_GUILESS_MAIN(DataProtectorTest)
#include "data_protector_test.moc"
