#include "account/security/key_derivation.h"

#include <QCoroTask>
#include <QTest>

namespace {

// QCoro's waitFor does not return from a task that throws, so the throw is caught in here.
QCoro::Task<bool> failsWithKeyDerivationError()
{
    try {
        QCoro::Task<QByteArray> deriving = KeyDerivation::deriveInBackground(QStringLiteral("password"), "salt", 0);
        co_await std::move(deriving);
    } catch (const KeyDerivationError &) {
        co_return true;
    }
    co_return false;
}

} // namespace

class KeyDerivationTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // RFC 6070's cases with HMAC-SHA256, and RFC 7914's PBKDF2-HMAC-SHA256 vectors.
    void derivesKnownVectors_data()
    {
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<QByteArray>("salt");
        QTest::addColumn<qint64>("iterations");
        QTest::addColumn<int>("length");
        QTest::addColumn<QByteArray>("hex");
        QTest::newRow("one round") << QByteArray("password") << QByteArray("salt") << qint64(1) << 32
                                   << QByteArray("120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b");
        QTest::newRow("two rounds") << QByteArray("password") << QByteArray("salt") << qint64(2) << 32
                                    << QByteArray("ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43");
        QTest::newRow("4096 rounds") << QByteArray("password") << QByteArray("salt") << qint64(4096) << 32
                                     << QByteArray("c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a");
        QTest::newRow("longer than one block")
            << QByteArray("passwordPASSWORDpassword") << QByteArray("saltSALTsaltSALTsaltSALTsaltSALTsalt") << qint64(4096)
            << 40 << QByteArray("348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7dac47e9");
        QTest::newRow("NUL bytes inside") << QByteArray("pass\0word", 9) << QByteArray("sa\0lt", 5) << qint64(4096) << 16
                                          << QByteArray("89b69d0516f829893c696226650a8687");
        QTest::newRow("RFC 7914 first") << QByteArray("passwd") << QByteArray("salt") << qint64(1) << 64
                                        << QByteArray("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
                                                      "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783");
        QTest::newRow("RFC 7914 second") << QByteArray("Password") << QByteArray("NaCl") << qint64(80000) << 64
                                         << QByteArray("4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
                                                       "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d");
    }

    void derivesKnownVectors()
    {
        QFETCH(QByteArray, password);
        QFETCH(QByteArray, salt);
        QFETCH(qint64, iterations);
        QFETCH(int, length);
        QFETCH(QByteArray, hex);
        const std::optional<QByteArray> key = KeyDerivation::derive(password, salt, iterations, length);
        QVERIFY(key);
        QCOMPARE(key->toHex(), hex);
    }

    // The worker hashes the UTF-8 of the text as typed, blanks included, off the calling thread.
    void derivesTypedTextOnAWorker()
    {
        const QString typed = QStringLiteral("p\u00e4ssw\u00f6rd\u2713");
        const QByteArray salt("0123456789abcdef");
        const QByteArray key = QCoro::waitFor(KeyDerivation::deriveInBackground(typed, salt, 1000));
        QCOMPARE(key.toHex(), QByteArray("5e5f7fb5b4899a33a99777e6dba1e01db40f3b51c58d2023ed283150fd1a02fd"));
        QCOMPARE(key.size(), KeyDerivation::KeyLength);

        const QByteArray padded = QCoro::waitFor(KeyDerivation::deriveInBackground(typed + u' ', salt, 1000));
        QVERIFY(padded != key);
    }

    void refusedCountsFailInsteadOfHashing()
    {
        QVERIFY(!KeyDerivation::derive("password", "salt", 0));
        QVERIFY(!KeyDerivation::derive("password", "salt", -5));
        QVERIFY(!KeyDerivation::derive("password", "salt", qint64(1) << 40));
        QVERIFY(QCoro::waitFor(failsWithKeyDerivationError()));
    }

    void comparesWholeHashes_data()
    {
        QTest::addColumn<QByteArray>("left");
        QTest::addColumn<QByteArray>("right");
        QTest::addColumn<bool>("equal");
        const QByteArray hash = QByteArray::fromHex("c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a");
        QByteArray lastDiffers = hash;
        lastDiffers[31] = char(lastDiffers[31] ^ 1);
        QByteArray firstDiffers = hash;
        firstDiffers[0] = char(firstDiffers[0] ^ 0x80);
        QTest::newRow("right") << hash << hash << true;
        QTest::newRow("wrong in the last byte") << hash << lastDiffers << false;
        QTest::newRow("wrong in the first byte") << hash << firstDiffers << false;
        QTest::newRow("a prefix of it") << hash << hash.left(31) << false;
        QTest::newRow("longer") << hash << hash + '\0' << false;
        QTest::newRow("empty against hash") << QByteArray() << hash << false;
        QTest::newRow("both empty") << QByteArray() << QByteArray() << true;
    }

    void comparesWholeHashes()
    {
        QFETCH(QByteArray, left);
        QFETCH(QByteArray, right);
        QFETCH(bool, equal);
        QCOMPARE(KeyDerivation::constantTimeEquals(left, right), equal);
        QCOMPARE(KeyDerivation::constantTimeEquals(right, left), equal);
    }

    void randomBytesDiffer()
    {
        const QByteArray first = KeyDerivation::randomBytes(KeyDerivation::SaltLength);
        const QByteArray second = KeyDerivation::randomBytes(KeyDerivation::SaltLength);
        QCOMPARE(first.size(), 16);
        QVERIFY(first != second);
    }
};

QTEST_GUILESS_MAIN(KeyDerivationTest)
#include "key_derivation_test.moc"
