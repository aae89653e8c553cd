#pragma once

#include <QString>

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include <optional>

// Forgiving reads of members of web-service answers: a missing member, a null or a wrong type gives the
// fallback, never an exception. Unlike the stored records' reads, an object or a list never
// passes for a text here: a hostile answer cannot turn into a title.
class ReplyJson
{
public:
    // The text form of a string, a number or a truth value; nothing for null, objects and lists.
    static std::optional<QString> text(const boost::json::value &value);
    static std::optional<QString> text(const boost::json::object &object, std::string_view key);
    static QString text(const boost::json::object &object, std::string_view key, const QString &fallback);

    // Any JSON number cut towards zero and clamped to 64 bits; `fallback` for anything else.
    static std::optional<qint64> integer(const boost::json::value &value);
    static qint64 integer(const boost::json::object &object, std::string_view key, qint64 fallback = 0);

    // True only for the JSON value true.
    static bool isTrue(const boost::json::object &object, std::string_view key);

    // The member when it is an object, else an empty one.
    static const boost::json::object &object(const boost::json::object &object, std::string_view key);
    static bool has(const boost::json::object &object, std::string_view key);
};
