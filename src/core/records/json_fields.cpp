/*
 * Lenient conversions between Boost.JSON values and Qt types, plus a compact writer. The record
 * readers chain find() with text(), integer() or isTrue(), which take a pointer and accept null,
 * so a missing member needs no check in between. stringMember() and nonEmptyString() are stricter
 * and convert nothing.
 */
#include "core/records/json_fields.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <limits>

namespace JsonFields {

const boost::json::value *find(const boost::json::value &object, std::string_view key)
{
    const auto *fields = object.if_object();
    return fields ? fields->if_contains(key) : nullptr;
}

QString text(const boost::json::value *value, const QString &fallback)
{
    if (!value || value->is_null())
        return fallback;
    switch (value->kind()) {
    case boost::json::kind::string:
        return toQString(value->get_string());
    case boost::json::kind::int64:
        return QString::number(value->get_int64());
    case boost::json::kind::uint64:
        return QString::number(value->get_uint64());
    case boost::json::kind::double_: {
        // The bound lies just under 2^53 (about 9.007e15), up to which a double holds each whole
        // number exactly. NaN fails the first test and infinity the second, so neither reaches the
        // cast.
        const double number = value->get_double();
        // Ids sent as floating point (12345.0) read as the integer they name.
        if (std::trunc(number) == number && std::fabs(number) < 9.0e15)
            return QString::number(qint64(number));
        return QString::number(number, 'g', QLocale::FloatingPointShortest);
    }
    case boost::json::kind::bool_:
        return value->get_bool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        // Objects and lists come back as their JSON text, not as the fallback.
        return QString::fromStdString(boost::json::serialize(*value));
    }
}

qint64 integer(const boost::json::value *value, qint64 fallback)
{
    if (!value)
        return fallback;
    switch (value->kind()) {
    case boost::json::kind::int64:
        return value->get_int64();
    case boost::json::kind::uint64: {
        const auto number = value->get_uint64();
        // Clamped, since a plain cast of a value above the signed maximum would turn negative.
        return number > quint64(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max() : qint64(number);
    }
    case boost::json::kind::double_: {
        // Cuts towards zero: 2.7 gives 2 and -2.7 gives -2.
        const double number = std::trunc(value->get_double());
        // Boost.JSON reads a zero with a huge exponent ("0E500600") as NaN; its value is 0.
        if (std::isnan(number))
            return 0;
        // Casting a double outside the 64-bit range is undefined behaviour. The limit sits a
        // little inside 2^63 (about 9.223e18), so 9.21e18 already gives the maximum.
        if (number >= 9.2e18)
            return std::numeric_limits<qint64>::max();
        if (number <= -9.2e18)
            return std::numeric_limits<qint64>::min();
        return qint64(number);
    }
    // Texts are not parsed: "12" gives the fallback, as do null and truth values.
    default:
        return fallback;
    }
}

bool isTrue(const boost::json::value *value)
{
    return value && value->is_bool() && value->get_bool();
}

boost::json::string string(const QString &text)
{
    // Named so that the bytes outlive the view below; the JSON string then takes its own copy.
    const QByteArray utf8 = text.toUtf8();
    return boost::json::string(std::string_view(utf8.constData(), size_t(utf8.size())));
}

QString toQString(const boost::json::string &text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

std::optional<QString> stringMember(const boost::json::object &object, std::string_view key)
{
    const boost::json::value *value = object.if_contains(key);
    if (!value || !value->is_string())
        return std::nullopt;
    return toQString(value->get_string());
}

std::optional<QString> nonEmptyString(const boost::json::object &object, std::string_view key)
{
    std::optional<QString> text = stringMember(object, key);
    if (text && text->isEmpty())
        return std::nullopt;
    return text;
}

namespace {

void append(std::string &out, const boost::json::value &value)
{
    switch (value.kind()) {
    case boost::json::kind::object: {
        out += '{';
        bool first = true;
        for (const auto &field : value.get_object()) {
            if (!first)
                out += ',';
            first = false;
            // The serializer adds the quotes and escapes the key needs.
            out += boost::json::serialize(boost::json::string_view(field.key()));
            out += ':';
            append(out, field.value());
        }
        out += '}';
        break;
    }
    case boost::json::kind::array: {
        out += '[';
        bool first = true;
        for (const auto &item : value.get_array()) {
            if (!first)
                out += ',';
            first = false;
            append(out, item);
        }
        out += ']';
        break;
    }
    case boost::json::kind::double_: {
        const double number = value.get_double();
        // JSON has no form for NaN or infinity, so they become null.
        if (!std::isfinite(number)) {
            out += "null";
            break;
        }
        char buffer[32];
        // Gives the shortest digits that read back as the same double, at most 24 characters. No
        // terminating zero is written, so the length comes from result.ptr.
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
        const std::string_view text(buffer, size_t(result.ptr - buffer));
        out += text;
        // Keeps a whole double apart from an integer: 3.0 is printed as "3" and gets ".0", so it
        // parses as a double again. "1e+30" already shows its kind.
        if (text.find_first_of(".e") == std::string_view::npos)
            out += ".0";
        break;
    }
    // Containers and doubles are handled above, leaving strings, integers, truth values and null
    // to the serializer.
    default:
        out += boost::json::serialize(value);
        break;
    }
}

} // namespace

std::string compact(const boost::json::value &value)
{
    std::string out;
    append(out, value);
    return out;
}

} // namespace JsonFields
