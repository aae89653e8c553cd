/*
 * Parses the bytes as one JSON document through Boost's error-code overload, so malformed text
 * gives nullopt instead of an exception.
 */
#include "fuzz_checks.h"

#include <boost/json/parse.hpp>

namespace FuzzChecks {

std::optional<boost::json::value> json(const QByteArray &bytes)
{
    boost::system::error_code error;
    boost::json::value value = boost::json::parse(std::string_view(bytes.constData(), size_t(bytes.size())), error);
    if (error)
        return std::nullopt;
    return value;
}

} // namespace FuzzChecks
