/*
 * Checks how a release manifest is read from JSON, how versions are recognised and ordered, and
 * how the signature over a manifest is verified. Many cases are Qt data tables: a _data slot fills
 * the rows and the slot of the same name runs once per row. JSON text goes through json() into
 * UpdateManifest::parse, while the signature cases start from signedManifest(), change something
 * and ask hasValidSignature(). The key pair in m_key is made before the first test and shared by
 * the later ones, so a test must leave it as it is.
 */
#include "updater/check/release_version.h"
#include "updater/check/update_manifest.h"

#include "support/updates/test_release_key.h"

#include <QTest>

#include <boost/json/parse.hpp>

#include <memory>

namespace {

// The view is built from pointer and length, so the text needs no terminating zero. Malformed JSON
// makes boost::json::parse throw, which fails the test instead of passing for an unusable
// manifest.
boost::json::value json(const QByteArray &text)
{
    return boost::json::parse(boost::json::string_view(text.constData(), size_t(text.size())));
}

} // namespace

class UpdateManifestTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestReleaseKey> m_key;

    // Builds a manifest that passes the signature check, for tests to alter afterwards. The hash
    // is lower-cased to match the form that parse() stores.
    UpdateManifest signedManifest(const QByteArray &sha256 = "ab12", qint64 size = 1024)
    {
        UpdateManifest manifest;
        manifest.version = QStringLiteral("1.2.0");
        manifest.file = QStringLiteral("Tallowen-1.2.0.zip");
        manifest.sha256 = QString::fromLatin1(sha256).toLower();
        manifest.size = size;
        // Must stay last: signedMessage() is made from the fields above, so a version, file, hash
        // or size set after this line would no longer match the signature.
        manifest.signature = QString::fromLatin1(m_key->sign(manifest.signedMessage()).toBase64());
        return manifest;
    }

private Q_SLOTS:
    void initTestCase() { m_key = std::make_unique<TestReleaseKey>(); }

    void versionPattern_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "1.2.0" << true;
        QTest::newRow("four digits") << "9999.0.01" << true;
        QTest::newRow("leading zero") << "01.1.3" << true;
        QTest::newRow("two parts") << "1.2" << false;
        QTest::newRow("four parts") << "1.2.3.4" << false;
        QTest::newRow("five digits") << "10000.0.0" << false;
        // A regular expression ending in "$" can also match just before a final line feed, so this
        // row keeps the pattern strict about the end of the text.
        QTest::newRow("trailing line feed") << "1.2.0\n" << false;
        QTest::newRow("letters") << "1.2.0-beta" << false;
        // These are digits to Unicode-aware checks such as QChar::isDigit, yet the version format
        // accepts ASCII digits alone.
        QTest::newRow("other digits") << QString::fromUtf8("١.٢.٣") << false;
        QTest::newRow("empty") << "" << false;
    }

    void versionPattern()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(ReleaseVersion::isValid(text), valid);
    }

    void versionCompare_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("sign");
        QTest::newRow("equal") << "1.1.2" << 0;
        QTest::newRow("numeric, not text order") << "1.1.10" << 1;
        // The third part decides here: 01 equals 1 as a number, then 3 beats 2. Plain text order
        // would put "01" before "1" and call this version older.
        QTest::newRow("leading zero is newer") << "01.1.3" << 1;
        QTest::newRow("older patch") << "1.1.1" << -1;
        QTest::newRow("older minor, larger patch") << "1.0.99" << -1;
        QTest::newRow("newer major") << "2.0.0" << 1;
        // The first part does not fit into 64 bits, so the comparison must work without converting
        // it to an integer type. isValid() would refuse this text; compare() is tested by itself.
        QTest::newRow("digits past any integer") << "99999999999999999999999.0.0" << 1;
    }

    void versionCompare()
    {
        QFETCH(QString, version);
        QFETCH(int, sign);
        const int result = ReleaseVersion::compare(version, QStringLiteral("1.1.2"));
        // Reduces the result to -1, 0 or 1, so compare() may return any positive or negative
        // number. A result of 5 gives 1 - 0 = 1.
        QCOMPARE((result > 0) - (result < 0), sign);
    }

    void shapes_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("usable");
        QTest::newRow("full") << QByteArray(R"({"version":"1.2.0","file":"Tallowen-1.2.0.zip","sha256":"AB","size":5,"notes":"n","published":"p","signature":"s","extra":1})") << true;
        QTest::newRow("array") << QByteArray("[]") << false;
        QTest::newRow("text") << QByteArray("\"1.2.0\"") << false;
        QTest::newRow("numeric version") << QByteArray(R"({"version":1.2,"file":"a.zip"})") << false;
        QTest::newRow("missing version") << QByteArray(R"({"file":"a.zip"})") << false;
        QTest::newRow("file with slash") << QByteArray(R"({"version":"1.2.0","file":"a/b.zip"})") << false;
        QTest::newRow("file without zip") << QByteArray(R"({"version":"1.2.0","file":"a.tar"})") << false;
        QTest::newRow("file ZIP upper case") << QByteArray(R"({"version":"1.2.0","file":"a.ZIP"})") << false;
        // Size is optional and counts as 0 when absent, unlike version, whose absence makes the
        // manifest unusable.
        QTest::newRow("missing size") << QByteArray(R"({"version":"1.2.0","file":"a.zip"})") << true;
    }

    void shapes()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, usable);
        QCOMPARE(UpdateManifest::parse(json(body)).has_value(), usable);
    }

    // A value of another JSON type is turned into its text instead of being refused: the number
    // 20261201 becomes "20261201", true becomes "true" and null becomes an empty string. Size
    // loses its fraction, so 1024.9 becomes 1024.
    void fieldsAreReadByTheirTextForm()
    {
        const auto manifest = UpdateManifest::parse(json(
            R"({"version":"1.2.0","file":"Tallowen-x.zip","sha256":"ABCDEF","size":1024.9,"notes":null,"published":20261201,"signature":true})"));
        QVERIFY(manifest);
        QCOMPARE(manifest->sha256, QStringLiteral("abcdef"));
        QCOMPARE(manifest->size, 1024);
        QCOMPARE(manifest->notes, QString());
        QCOMPARE(manifest->published, QStringLiteral("20261201"));
        QCOMPARE(manifest->signature, QStringLiteral("true"));
        QCOMPARE(UpdateManifest::parse(json(R"({"version":"1.2.0","file":"a.zip","size":null})"))->size, 0);
        // 1e300 is far beyond qint64, and converting such a double directly is undefined in C++.
        // The expected result is the largest qint64.
        QCOMPARE(UpdateManifest::parse(json(R"({"version":"1.2.0","file":"a.zip","size":1e300})"))->size,
                 std::numeric_limits<qint64>::max());
        // Boost.JSON reads this zero as NaN.
        QCOMPARE(UpdateManifest::parse(json(R"({"version":"1.2.0","file":"a.zip","size":0E500600})"))->size, 0);
    }

    // A size of the wrong type throws, while the other unusable shapes give an empty optional.
    // Callers have to handle both; the update service reports them with different messages.
    void sizeThatIsNotANumberMakesTheManifestUnusable()
    {
        QVERIFY_THROWS_EXCEPTION(ManifestSizeError, UpdateManifest::parse(json(R"({"version":"1.2.0","file":"a.zip","size":"10"})")));
        QVERIFY_THROWS_EXCEPTION(ManifestSizeError, UpdateManifest::parse(json(R"({"version":"1.2.0","file":"a.zip","size":[1]})")));
    }

    // The message is a fixed first line, then version, file, lower-case hash and whole size,
    // joined by line feeds with none at the end. Absent fields keep their line: without hash and
    // size the message ends in an empty line and "0". Signer and checker must build the same
    // bytes, so changing this layout invalidates existing signatures.
    void signedMessageHasFiveLines()
    {
        const auto manifest = UpdateManifest::parse(json(R"({"version":"1.2.0","file":"T.zip","sha256":"AbC","size":7.5})"));
        QCOMPARE(manifest->signedMessage(), QByteArray("tallowen-release\n1.2.0\nT.zip\nabc\n7"));
        QCOMPARE(UpdateManifest::parse(json(R"({"version":"1.2.0","file":"T.zip"})"))->signedMessage(),
                 QByteArray("tallowen-release\n1.2.0\nT.zip\n\n0"));
    }

    void signatureCheck_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<bool>("valid");
        // 0 none, 1 notes, 2 published, 3 version, 4 file, 5 sha256, 6 size, 7 upper-case sha256 read back
        QTest::newRow("genuine") << 0 << true;
        QTest::newRow("notes changed") << 1 << true;
        QTest::newRow("published changed") << 2 << true;
        QTest::newRow("version changed") << 3 << false;
        QTest::newRow("file changed") << 4 << false;
        QTest::newRow("fingerprint changed") << 5 << false;
        QTest::newRow("size changed") << 6 << false;
        QTest::newRow("fingerprint letter case") << 7 << true;
    }

    // Each row alters one field after signing. Notes and published stay outside the signed
    // message, so changing them leaves the signature valid; version, file, hash and size are
    // covered by it.
    void signatureCheck()
    {
        QFETCH(int, change);
        QFETCH(bool, valid);
        UpdateManifest manifest = signedManifest();
        switch (change) {
        case 1: manifest.notes = QStringLiteral("other"); break;
        case 2: manifest.published = QStringLiteral("other"); break;
        case 3: manifest.version = QStringLiteral("1.2.1"); break;
        case 4: manifest.file = QStringLiteral("Other.zip"); break;
        case 5: manifest.sha256 = QStringLiteral("ab13"); break;
        case 6: manifest.size = 1025; break;
        case 7: {
            // Goes through JSON because the lower-casing happens in parse(). "AB12" is read back
            // as "ab12", which gives the same message that was signed.
            boost::json::object object = manifest.toJson();
            object["sha256"] = "AB12";
            manifest = *UpdateManifest::parse(object);
            break;
        }
        default: break;
        }
        QCOMPARE(manifest.hasValidSignature(m_key->publicKeyBase64()), valid);
    }

    void signatureOverUpperCaseFingerprintIsRefused()
    {
        UpdateManifest manifest = signedManifest();
        // Differs from the manifest's own message in the letter case of the hash alone. The check
        // rebuilds the message with "ab12", so a signature over "AB12" cannot match, although it
        // was made with the right key.
        const QByteArray upperMessage("tallowen-release\n1.2.0\nTallowen-1.2.0.zip\nAB12\n1024");
        manifest.signature = QString::fromLatin1(m_key->sign(upperMessage).toBase64());
        QVERIFY(!manifest.hasValidSignature(m_key->publicKeyBase64()));
    }

    void badSignatureAndKeyTexts_data()
    {
        QTest::addColumn<QString>("signature");
        QTest::addColumn<QString>("key");
        const QString key = TestReleaseKey().publicKeyBase64();
        QTest::newRow("empty signature") << QString() << key;
        QTest::newRow("not Base64") << QStringLiteral("!!!!") << key;
        // 63 and 65 bytes lie on either side of the 64 that a signature has, so both are valid
        // Base64 that must fail on length.
        QTest::newRow("63 bytes") << QString::fromLatin1(QByteArray(63, 'a').toBase64()) << key;
        QTest::newRow("65 bytes") << QString::fromLatin1(QByteArray(65, 'a').toBase64()) << key;
        QTest::newRow("non-Latin text") << QString::fromUtf8("пппп") << key;
        QTest::newRow("empty key") << QString::fromLatin1(QByteArray(64, 'a').toBase64()) << QString();
        // The signature has the right length here, which leaves the 31-byte key, one byte short,
        // as the reason for the refusal.
        QTest::newRow("short key") << QString::fromLatin1(QByteArray(64, 'a').toBase64()) << QString::fromLatin1(QByteArray(31, 'k').toBase64());
    }

    void badSignatureAndKeyTexts()
    {
        QFETCH(QString, signature);
        QFETCH(QString, key);
        UpdateManifest manifest = signedManifest();
        manifest.signature = signature;
        QVERIFY(!manifest.hasValidSignature(key));
    }

    void anotherKeysSignatureIsRefused()
    {
        const UpdateManifest manifest = signedManifest();
        // Shows first that the signature is good under its own key, so the refusal below can come
        // from nothing but the other key.
        QVERIFY(manifest.hasValidSignature(m_key->publicKeyBase64()));
        QVERIFY(!manifest.hasValidSignature(TestReleaseKey().publicKeyBase64()));
    }
};

// Gives the tests a QCoreApplication without needing a display. The .moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(UpdateManifestTest)
#include "update_manifest_test.moc"
