#include "core/net/json_fields.h"

#include <QLocale>

#include <cmath>
#include <limits>

std::optional<QString> JsonFields::text(const boost::json::value &value)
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
    default: return std::nullopt;
    }
}

std::optional<QString> JsonFields::text(const boost::json::object &object, std::string_view key)
{
    const boost::json::value *value = object.if_contains(key);
    return value ? text(*value) : std::nullopt;
}

QString JsonFields::text(const boost::json::object &object, std::string_view key, const QString &fallback)
{
    return text(object, key).value_or(fallback);
}

std::optional<qint64> JsonFields::integer(const boost::json::value &value)
{
    constexpr qint64 Max = std::numeric_limits<qint64>::max();
    constexpr qint64 Min = std::numeric_limits<qint64>::min();
    switch (value.kind()) {
    case boost::json::kind::int64: return value.get_int64();
    case boost::json::kind::uint64: return value.get_uint64() > quint64(Max) ? Max : qint64(value.get_uint64());
    case boost::json::kind::double_: {
        const double number = std::trunc(value.get_double());
        if (std::isnan(number))
            return std::nullopt;
        // 2^63 as a double; anything at or past it is clamped rather than converted (undefined).
        if (number >= 9223372036854775808.0)
            return Max;
        if (number <= -9223372036854775808.0)
            return Min;
        return qint64(number);
    }
    default: return std::nullopt;
    }
}

qint64 JsonFields::integer(const boost::json::object &object, std::string_view key, qint64 fallback)
{
    const boost::json::value *value = object.if_contains(key);
    return value ? integer(*value).value_or(fallback) : fallback;
}

bool JsonFields::isTrue(const boost::json::object &object, std::string_view key)
{
    const boost::json::value *value = object.if_contains(key);
    return value && value->is_bool() && value->get_bool();
}

const boost::json::object &JsonFields::object(const boost::json::object &object, std::string_view key)
{
    static const boost::json::object empty;
    const boost::json::value *value = object.if_contains(key);
    return value && value->is_object() ? value->get_object() : empty;
}

bool JsonFields::has(const boost::json::object &object, std::string_view key)
{
    const boost::json::value *value = object.if_contains(key);
    return value && !value->is_null();
}
