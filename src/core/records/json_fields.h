#pragma once

#include <QString>

#include <boost/json.hpp>

#include <optional>

// Lenient reads of stored and received JSON: a field of the wrong type or a missing one gives the
// record's default instead of an error, so one odd entry never spoils a whole file.
namespace JsonFields {

// The value of `key` when `object` is an object holding it, else null.
const boost::json::value *find(const boost::json::value &object, std::string_view key);

// Text form of a value: strings as they are, numbers in decimal, true/false, other values as JSON.
// `fallback` for a missing or null value.
QString text(const boost::json::value *value, const QString &fallback = {});
// Any number cut towards zero; `fallback` for anything else.
qint64 integer(const boost::json::value *value, qint64 fallback = 0);
// True only for the JSON value true.
bool isTrue(const boost::json::value *value);

boost::json::string string(const QString &text);

// Strict reads for token and session maps: the member only when it is a JSON string (a number
// never passes for a token); `nonEmptyString` also drops an empty one.
std::optional<QString> stringMember(const boost::json::object &object, std::string_view key);
std::optional<QString> nonEmptyString(const boost::json::object &object, std::string_view key);

// Compact JSON text, keys in insertion order, with doubles in their shortest decimal form
// ("0.8", "2.0": a double always keeps a fraction or exponent, so it reads back as a double).
std::string compact(const boost::json::value &value);
QString toQString(const boost::json::string &text);

} // namespace JsonFields
