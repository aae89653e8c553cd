/*
 * Reads members of parsed JSON answers by type, leaving the number and truth conversions to
 * JsonFields. The overloads taking a key look the member up, hand the value to the single-value
 * overload, and turn an empty result into the caller's fallback.
 */
#include "core/net/reply_json.h"

#include "core/records/json_fields.h"

#include <QLocale>

std::optional<QString> ReplyJson::text(const boost::json::value &value)
{
    switch (value.kind()) {
    case boost::json::kind::string: {
        const boost::json::string &string = value.get_string();
        return QString::fromUtf8(string.data(), qsizetype(string.size()));
    }
    case boost::json::kind::int64: return QString::number(value.get_int64());
    case boost::json::kind::uint64: return QString::number(value.get_uint64());
    case boost::json::kind::double_: return QString::number(value.get_double(), 'g', QLocale::FloatingPointShortest);
    case boost::json::kind::bool_: return value.get_bool() ? QStringLiteral("true") : QStringLiteral("false");
    // Null, objects and lists end here, so the caller's fallback applies instead of serialized
    // JSON, which JsonFields::text() would give for a container.
    default: return std::nullopt;
    }
}

std::optional<QString> ReplyJson::text(const boost::json::object &object, std::string_view key)
{
    const boost::json::value *value = object.if_contains(key);
    return value ? text(*value) : std::nullopt;
}

QString ReplyJson::text(const boost::json::object &object, std::string_view key, const QString &fallback)
{
    return text(object, key).value_or(fallback);
}

std::optional<qint64> ReplyJson::integer(const boost::json::value &value)
{
    // JsonFields::integer() answers a non-number with a fallback of its own. Checking the kind
    // first keeps "not a number" apart from a real value, so the caller's fallback is used for a
    // string such as "12".
    if (!value.is_number())
        return std::nullopt;
    return JsonFields::integer(&value);
}

qint64 ReplyJson::integer(const boost::json::object &object, std::string_view key, qint64 fallback)
{
    const boost::json::value *value = object.if_contains(key);
    return value ? integer(*value).value_or(fallback) : fallback;
}

bool ReplyJson::isTrue(const boost::json::object &object, std::string_view key)
{
    return JsonFields::isTrue(object.if_contains(key));
}

const boost::json::object &ReplyJson::object(const boost::json::object &object, std::string_view key)
{
    // Static, because the function returns a reference and a local object would be gone on return.
    // Otherwise the result points into the object passed in and must not outlive it.
    static const boost::json::object empty;
    const boost::json::value *value = object.if_contains(key);
    return value && value->is_object() ? value->get_object() : empty;
}

bool ReplyJson::has(const boost::json::object &object, std::string_view key)
{
    const boost::json::value *value = object.if_contains(key);
    // A member that is present but null counts as absent; false, 0 and "" count as present.
    return value && !value->is_null();
}
