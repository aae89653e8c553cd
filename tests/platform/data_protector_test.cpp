#include "platform/protect/data_protector.h"
#include "platform/protect/key_file.h"

#include "support/temp_app_data.h"

#include <QCoroTask>
#include <QFileInfo>
#include <QTest>

#include <sys/stat.h>

namespace {

QByteArray key(char fill)
{
    return QByteArray(DataProtector::KeySize, fill);
}

mode_t modeOf(const QString &path)
{
    struct stat info {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 0777;
}

DataProtector::Options keyFileOnly(const TempAppData &appData)
{
    DataProtector::Options options;
    options.useKeyring = false;
    options.keyFolder = appData.keyFolder();
    return options;
}

} // namespace

class DataProtectorTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTripWithTheBlobLayout()
    {
        const DataProtector protector({key('a')});
        const QByteArray plain = QByteArrayLiteral(R"({"volume":0.8})");
        const auto blob = protector.protect(plain, "settings.json");
        QVERIFY(blob);
        QCOMPARE(blob->size(), 4 + 12 + plain.size() + 16);
        QVERIFY(blob->startsWith("TLW1"));
        QVERIFY(!blob->contains(plain));
        QCOMPARE(protector.unprotect(*blob, "settings.json"), plain);

        // A fresh nonce every time: the same text never gives the same blob.
        const auto second = protector.protect(plain, "settings.json");
        QVERIFY(second);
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
        QByteArray blob = *protector.protect("some private text", "likes.json");
        QByteArray name = "likes.json";
        const DataProtector *reader = &protector;
        const DataProtector other({key('b')});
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
        const DataProtector both({key('a'), key('b')});
        const QByteArray fromOld = *oldKey.protect("old", "f");
        QCOMPARE(both.unprotect(fromOld, "f"), QByteArray("old"));
        const QByteArray fromBoth = *both.protect("new", "f");
        QCOMPARE(DataProtector({key('a')}).unprotect(fromBoth, "f"), QByteArray("new"));
        QVERIFY(!oldKey.unprotect(fromBoth, "f"));
    }

    void withoutAKeyNothingIsProtected()
    {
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
        QCOMPARE(QFileInfo(keyPath).size(), 32);
        QCOMPARE(modeOf(keyPath), mode_t(0600));
        QCOMPARE(modeOf(appData.keyFolder()), mode_t(0700));
        QVERIFY(!keyPath.startsWith(appData.appFolder()));

        // A later start finds the same key and opens what the first one wrote.
        const QByteArray blob = *first->protect("kept", "settings.json");
        const auto second = QCoro::waitFor(DataProtector::open(keyFileOnly(appData)));
        QCOMPARE(second->unprotect(blob, "settings.json"), QByteArray("kept"));
        QCOMPARE(second->keyCount(), 1);
    }

    void defaultKeyFolderFollowsXdgConfigHome()
    {
        TempAppData appData;
        QCOMPARE(KeyFile().path(), appData.keyFolder() + QStringLiteral("/data-protection.key"));
        QVERIFY(!DataProtector::defaultOptions().useKeyring);
    }

    void keyFileOthersCouldReadIsNarrowed()
    {
        TempAppData appData;
        const KeyFile file(appData.keyFolder());
        QCOMPARE(file.create(key('k')), key('k'));
        // A second create keeps the key that is already there.
        QCOMPARE(file.create(key('z')), key('k'));
        QVERIFY(QFile::setPermissions(file.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
        QCOMPARE(file.read(), key('k'));
        QCOMPARE(modeOf(file.path()), mode_t(0600));
    }

    void keyFileOfTheWrongSizeIsNoKey()
    {
        TempAppData appData;
        QVERIFY(appData.writeFile(QStringLiteral(".config/tallowen/data-protection.key"), "short"));
        QVERIFY(!KeyFile(appData.keyFolder()).read());
    }
};

QTEST_GUILESS_MAIN(DataProtectorTest)
#include "data_protector_test.moc"
