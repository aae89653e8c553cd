/*
 * Holds ed25519Verify against OpenSSL: the same key, message and signature go to both, and their
 * answers have to agree. Published vectors come first, with bits flipped in them, then fresh
 * random keys, then signatures built by hand to fail at a certain step such as the range of S. A
 * signature is 64 bytes, R in the first half and the scalar S in the second, stored little-endian,
 * and the helpers cut and rebuild it on that split. A malformed signature yields false, while a
 * key of the wrong length throws.
 */
#include "updater/signature/ed25519_verify.h"

#include "support/updates/test_release_key.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// L, the order of the base point, little-endian.
QByteArray groupOrder()
{
    return hex("edd3f55c1a631258d69cf7a2def9de1400000000000000000000000000000010");
}

// Little-endian 256-bit addition, carry out of the top dropped.
QByteArray addLittleEndian(const QByteArray &a, const QByteArray &b)
{
    QByteArray sum(32, '\0');
    int carry = 0;
    for (int i = 0; i < 32; ++i) {
        // char may be signed, so without quint8 a byte such as 0xed would count as -19. Example:
        // 0xed + 0x20 gives 0x10d, so 0x0d is stored and 1 carried.
        const int value = quint8(a[i]) + quint8(b[i]) + carry;
        sum[i] = char(value & 0xff);
        carry = value >> 8;
    }
    return sum;
}

QByteArray withS(const QByteArray &signature, const QByteArray &s)
{
    return signature.left(32) + s;
}

// bytes is a copy, so the caller's array keeps its value. Bit 0 is the lowest bit of byte 0; bit
// 255 is the top bit of byte 31, as 255 / 8 = 31 and 255 % 8 = 7.
QByteArray flipBit(QByteArray bytes, int bit)
{
    bytes[bit / 8] = char(bytes[bit / 8] ^ (1 << (bit % 8)));
    return bytes;
}

QByteArray randomBytes(int count)
{
    QByteArray bytes(count, '\0');
    for (auto &byte : bytes)
        byte = char(QRandomGenerator::global()->bounded(256));
    return bytes;
}

} // namespace

class Ed25519VerifyTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // RFC 8032, section 7.1: public key, message and signature (the secret keys are not needed).
    void rfcVectors_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QByteArray>("signature");
        QTest::newRow("test 1, empty message")
            << hex("d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a") << QByteArray()
            << hex("e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33bacc61e39701cf9b46bd25bf5f0595bbe24655141438e7a100b");
        QTest::newRow("test 2, one byte")
            << hex("3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c") << hex("72")
            << hex("92a009a9f0d4cab8720e820b5f642540a2b27b5416503f8fb3762223ebdb69da085ac1e43e15996e458f3613d0f11d8c387b2eaeb4302aeeb00d291612bb0c00");
        QTest::newRow("test 3, two bytes")
            << hex("fc51cd8e6218a1a38da47ed00230f0580816ed13ba3303ac5deb911548908025") << hex("af82")
            << hex("6291d657deec24024827e69c3abe01a30ce548a284743a445e3680d7db5ac3ac18ff9b538d16f290ae67f760984dc6594a7c15e9716ed28dc027beceea1ec40a");
    }

    void rfcVectors()
    {
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, message);
        QFETCH(QByteArray, signature);
        // OpenSSL goes first, so a mistyped vector shows up here and is not taken for an error of
        // ed25519Verify.
        QVERIFY(TestReleaseKey::opensslVerify(key, message, signature));
        QVERIFY(ed25519Verify({key}, message, signature));

        // Every single-bit change of the signature, and a few of the key and message, is refused
        // exactly when OpenSSL refuses it.
        for (int bit = 0; bit < 512; ++bit) {
            const QByteArray bad = flipBit(signature, bit);
            QCOMPARE(ed25519Verify({key}, message, bad), TestReleaseKey::opensslVerify(key, message, bad));
            // Agreement alone would also hold if both accepted the changed signature, so the
            // refusal is asked for too.
            QVERIFY(!ed25519Verify({key}, message, bad));
        }
        // A step of 7 visits 37 bits, 0 to 252, and because 7 and 8 share no factor it reaches
        // every position within a byte.
        for (int bit = 0; bit < 256; bit += 7) {
            const QByteArray badKey = flipBit(key, bit);
            QCOMPARE(ed25519Verify({badKey}, message, signature), TestReleaseKey::opensslVerify(badKey, message, signature));
        }
        QVERIFY(!ed25519Verify({key}, message + "x", signature));
    }

    void randomKeysAndMessagesAgreeWithOpenssl()
    {
        auto *random = QRandomGenerator::global();
        for (int round = 0; round < 150; ++round) {
            const TestReleaseKey releaseKey;
            const QByteArray key = releaseKey.publicKey();
            // The upper bound is exclusive: lengths run from 0 to 399, and the empty message is
            // why the message change below is guarded.
            const QByteArray message = randomBytes(int(random->bounded(0, 400)));
            const QByteArray signature = releaseKey.sign(message);
            QVERIFY2(ed25519Verify({key}, message, signature), qPrintable(key.toHex()));

            const QByteArray badSignature = flipBit(signature, int(random->bounded(512)));
            QCOMPARE(ed25519Verify({key}, message, badSignature), TestReleaseKey::opensslVerify(key, message, badSignature));
            const QByteArray badKey = flipBit(key, int(random->bounded(256)));
            QCOMPARE(ed25519Verify({badKey}, message, signature), TestReleaseKey::opensslVerify(badKey, message, signature));
            if (!message.isEmpty()) {
                const QByteArray badMessage = flipBit(message, int(random->bounded(message.size() * 8)));
                QVERIFY(!ed25519Verify({key}, badMessage, signature));
            }
            // A random 32 bytes is a point about half of the time: both verifiers decide alike.
            const QByteArray randomKey = randomBytes(32);
            QCOMPARE(ed25519Verify({randomKey}, message, signature), TestReleaseKey::opensslVerify(randomKey, message, signature));
        }
    }

    void malformedSignatures_data()
    {
        const TestReleaseKey releaseKey;
        const QByteArray key = releaseKey.publicKey();
        const QByteArray message("tallowen-release\n1.2.0\nTallowen-1.2.0.zip\nab\n10");
        const QByteArray good = releaseKey.sign(message);
        const QByteArray L = groupOrder();
        QByteArray lMinusOne = L;
        // 0xed less 1 is 0xec, without a borrow. L - 1 is in range, so this S has to fail on the
        // curve equation and not on the range check.
        lMinusOne[0] = char(quint8(lMinusOne[0]) - 1);
        // Top word equal to L's, next word with its highest bit set: larger than L.
        QByteArray topEqualNextHigh = L;
        // Byte 23 is the top byte of the third 64-bit word, which is zero in L. A compare that
        // read words as signed would take this value for smaller than L.
        topEqualNextHigh[23] = char(0x80);

        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QByteArray>("signature");
        QTest::addColumn<bool>("valid");
        QTest::newRow("genuine") << key << message << good << true;
        QTest::newRow("S = L") << key << message << withS(good, L) << false;
        QTest::newRow("S = L - 1") << key << message << withS(good, lMinusOne) << false;
        QTest::newRow("S above L, next word high") << key << message << withS(good, topEqualNextHigh) << false;
        // L times the base point is the neutral point, so S + L fulfils the same equation as S.
        // The range check S < L is what refuses it.
        QTest::newRow("S + L (malleated)") << key << message << withS(good, addLittleEndian(good.mid(32), L)) << false;
        for (int bit = 5; bit < 8; ++bit) {
            QByteArray topBit = good;
            // A genuine S is below L, just over 2^252, so these bits are clear in it and setting
            // one changes it. Bit 5 of the last byte of S is worth 2^253, already more than L.
            topBit[63] = char(quint8(topBit[63]) | (1 << bit));
            QTest::addRow("byte 63 bit %d", bit) << key << message << topBit << false;
        }
        // The bytes spell p = 2^255 - 19, which is another way to write y = 0; a canonical
        // encoding has to be below p.
        QTest::newRow("R not canonical (y = p)")
            << key << message << hex("edffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff7f") + good.mid(32) << false;
        QTest::newRow("R all zero") << key << message << QByteArray(32, '\0') + good.mid(32) << false;
        QTest::newRow("63 bytes") << key << message << good.left(63) << false;
        QTest::newRow("65 bytes") << key << message << good + 'x' << false;
        QTest::newRow("empty") << key << message << QByteArray() << false;
        // y = 2 has no x on the curve.
        QTest::newRow("key not a point") << hex("0200000000000000000000000000000000000000000000000000000000000000")
                                         << message << good << false;
        QTest::newRow("another key's genuine signature") << TestReleaseKey().publicKey() << message << good << false;
    }

    void malformedSignatures()
    {
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, message);
        QFETCH(QByteArray, signature);
        QFETCH(bool, valid);
        QCOMPARE(ed25519Verify({key}, message, signature), valid);
        if (signature.size() == 64)
            QCOMPARE(TestReleaseKey::opensslVerify(key, message, signature), valid);
    }

    // x = 0 with the sign bit set decodes to the neutral point; then only S·B = R is checked.
    void negativeZeroKeyDecodes()
    {
        const QByteArray key = hex("0100000000000000000000000000000000000000000000000000000000000080");
        const QByteArray base = hex("5866666666666666666666666666666666666666666666666666666666666666");
        QByteArray one(32, '\0');
        one[0] = 1;
        // R is the base point B itself. S = 1 gives 1·B = R whatever the message hashes to, as the
        // key adds nothing; S = 0 gives the neutral point, which is not R.
        QVERIFY(ed25519Verify({key}, "any message", base + one));
        QVERIFY(!ed25519Verify({key}, "any message", base + QByteArray(32, '\0')));
    }

    void keyOfWrongLengthIsAnArgumentError_data()
    {
        QTest::addColumn<int>("length");
        QTest::newRow("0") << 0;
        QTest::newRow("31") << 31;
        QTest::newRow("33") << 33;
    }

    void keyOfWrongLengthIsAnArgumentError()
    {
        QFETCH(int, length);
        try {
            // The signature has the right 64 bytes, so the key's length is the one thing wrong
            // with the arguments.
            ed25519Verify({QByteArray(length, 'k')}, "m", QByteArray(64, '\0'));
            QFAIL("no error");
        } catch (const Ed25519ArgumentError &error) {
            QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("ed25519: bad publicKey length %1").arg(length));
        }
    }
};

QTEST_GUILESS_MAIN(Ed25519VerifyTest)
#include "ed25519_verify_test.moc"
