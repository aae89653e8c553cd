/*
 * Turns the JSON of a release description into an UpdateManifest and checks the Ed25519 signature
 * over it. Most keys are read leniently: a missing "sha256" or "signature" becomes an empty string
 * and still gives a manifest. Parsing does not look at the signature, so a caller has to ask
 * hasValidSignature() separately. That method rebuilds the signed bytes from the parsed fields, so
 * lower-casing the hash or clamping the size also changes what is verified.
 */
#include "updater/check/update_manifest.h"

#include "updater/check/release_version.h"
#include "updater/signature/ed25519_verify.h"

#include <QLocale>
#include <QRegularExpression>

#include <boost/json/serialize.hpp>

#include <cmath>
#include <limits>

namespace {

// A key's text form: missing or null is empty, numbers and booleans in their decimal or literal
// form, anything else as its JSON text.
QString textOf(const boost::json::object &object, const char *key)
{
    const boost::json::value *value = object.if_contains(key);
    if (!value || value->is_null())
        return QString();
    switch (value->kind()) {
    case boost::json::kind::string: {
        const boost::json::string &text = value->get_string();
        return QString::fromUtf8(text.data(), qsizetype(text.size()));
    }
    case boost::json::kind::int64: return QString::number(value->get_int64());
    case boost::json::kind::uint64: return QString::number(value->get_uint64());
    // The shortest form that reads back as the same double: 1.10 becomes "1.1", which has two
    // parts and so is no valid version.
    case boost::json::kind::double_: return QString::number(value->get_double(), 'g', QLocale::FloatingPointShortest);
    case boost::json::kind::bool_: return value->get_bool() ? QStringLiteral("true") : QStringLiteral("false");
    default: return QString::fromStdString(boost::json::serialize(*value));
    }
}

// Accepts whichever number kind the JSON value holds, clamped to qint64. Missing and null give 0,
// while text such as "1000" throws although it is all digits.
qint64 sizeOf(const boost::json::object &object)
{
    constexpr qint64 largest = std::numeric_limits<qint64>::max();
    const boost::json::value *value = object.if_contains("size");
    if (!value || value->is_null())
        return 0;
    if (value->is_int64())
        return value->get_int64();
    if (value->is_uint64())
        return value->get_uint64() > quint64(largest) ? largest : qint64(value->get_uint64());
    if (value->is_double()) {
        // The fraction is cut; values past the integer range clamp to its ends. A zero with a
        // huge exponent ("0E500600") reads as NaN: it is 0.
        const double whole = std::trunc(value->get_double());
        if (std::isnan(whole))
            return 0;
        // 9.2e18 lies just under the qint64 limit of about 9.223e18. Stopping here keeps the cast
        // below in range, since converting a double that does not fit is undefined.
        if (whole >= 9.2e18)
            return largest;
        if (whole <= -9.2e18)
            return std::numeric_limits<qint64>::min();
        return qint64(whole);
    }
    throw ManifestSizeError("manifest size is not a number");
}

} // namespace

std::optional<UpdateManifest> UpdateManifest::parse(const boost::json::value &value)
{
    const boost::json::object *object = value.if_object();
    if (!object)
        return std::nullopt;
    static const QRegularExpression filePattern(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9._-]+\\.zip")));
    UpdateManifest manifest;
    manifest.version = textOf(*object, "version");
    manifest.file = textOf(*object, "file");
    // Comes before sizeOf(), so a bad version or file name gives no manifest even where "size"
    // would throw. The pattern has no slash, so the name cannot lead into another folder.
    if (!ReleaseVersion::isValid(manifest.version) || !filePattern.match(manifest.file).hasMatch())
        return std::nullopt;
    manifest.sha256 = textOf(*object, "sha256").toLower();
    manifest.size = sizeOf(*object);
    manifest.notes = textOf(*object, "notes");
    manifest.published = textOf(*object, "published");
    manifest.signature = textOf(*object, "signature");
    return manifest;
}

// Order, separators and the absent final line feed are all part of the signed bytes. A "size" of
// 1000.0 was cut to an integer in parse() and appears here as 1000.
QByteArray UpdateManifest::signedMessage() const
{
    const QStringList lines{QStringLiteral("tallowen-release"), version, file, sha256, QString::number(size)};
    return lines.join(QLatin1Char('\n')).toUtf8();
}

bool UpdateManifest::hasValidSignature(const QString &publicKeyBase64) const
{
    const auto key = QByteArray::fromBase64Encoding(publicKeyBase64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto signatureBytes = QByteArray::fromBase64Encoding(signature.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // An empty signature decodes without error to 0 bytes, so it is the length test that turns it
    // away.
    if (!key || !signatureBytes || key.decoded.size() != 32 || signatureBytes.decoded.size() != 64)
        return false;
    // Latin-1 conversion turns other characters into "?", which the decoder refuses.
    try {
        return ed25519Verify({key.decoded}, signedMessage(), signatureBytes.decoded);
    } catch (...) {
        return false;
    }
}

// Writes the keys parse() reads, with "size" as an integer, so a parsed manifest survives the
// round trip.
boost::json::object UpdateManifest::toJson() const
{
    auto text = [](const QString &value) { return boost::json::string(value.toStdString()); };
    boost::json::object object;
    object["version"] = text(version);
    object["file"] = text(file);
    object["sha256"] = text(sha256);
    object["size"] = size;
    object["notes"] = text(notes);
    object["published"] = text(published);
    object["signature"] = text(signature);
    return object;
}
