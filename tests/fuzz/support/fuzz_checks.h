#pragma once

#include <QByteArray>
#include <QString>

#include <boost/json/value.hpp>

#include <cstdio>
#include <cstdlib>
#include <optional>

// The small checks the targets share.
namespace FuzzChecks {

// A property of the code under test that must hold for every input; a break is a finding.
inline void require(bool condition, const char *target, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "%s: %s\n", target, what);
        std::abort();
    }
}

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// The input as JSON, read the way the app reads a body or a file; none when it is not JSON.
std::optional<boost::json::value> json(const QByteArray &bytes);

} // namespace FuzzChecks
