#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <boost/json/object.hpp>

#include <optional>

// One file of the lyrics cache: "<key>.json", compact plain JSON in one of two forms. Found:
// {"synced":..,"plain":..,"instrumental":..,"v":3}. Not found: {"none":true,"at":<local time>}.
class LyricsCacheFile
{
public:
    static constexpr int Version = 3;
    // A not-found entry is trusted while it is fewer whole days old than this.
    static constexpr qint64 NotFoundTrustDays = 3;

    // The file's object; none when it is missing, unreadable, not JSON or not an object.
    static std::optional<boost::json::object> read(const QString &path);
    // Creates the folder with missing parents and replaces the file through a temporary one.
    // Throws std::runtime_error when either fails.
    static void write(const QString &folder, const QString &key, const QByteArray &content);

    // The found form of an LRCLIB record.
    static QByteArray foundForm(const boost::json::object &record);
    static QByteArray notFoundForm(const QDateTime &localTime);

    static bool isNotFound(const boost::json::object &entry);
    // A not-found entry younger than the trust period at `nowMs`; an "at" in the future is
    // fresh, one that cannot be read is not.
    static bool isFreshNotFound(const boost::json::object &entry, qint64 nowMs);
    // "v" as a number, 0 when missing or not a number.
    static double version(const boost::json::object &entry);

    // "2026-12-31T09:57:52.123", with three more digits only for a non-zero microsecond part
    // (never, at millisecond resolution).
    static QString formatLocalTime(const QDateTime &time);
    // That form read as local time; also accepts 1 to 6 fraction digits or none.
    static std::optional<QDateTime> parseLocalTime(const QString &text);
};
