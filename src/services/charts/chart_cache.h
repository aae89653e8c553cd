#pragma once

#include <QString>

#include <boost/json/object.hpp>

#include <optional>

class Clock;

// The plain JSON caches of the "charts" folder. Reads and writes never fail towards the caller:
// an unreadable file reads as nothing, a failed write leaves the old file.
class ChartCache
{
public:
    // What a missing file counts as.
    static constexpr qint64 MissingAgeMs = 999LL * 24 * 3600 * 1000;

    // `appFolderPath` is the app data folder; the caches live in its "charts" folder.
    ChartCache(const QString &appFolderPath, const Clock &clock);

    // The cache file's path; the folder is created (with its parents) on the way.
    QString path(const QString &name) const;
    // Now minus the file's modification time; MissingAgeMs when there is no file.
    qint64 ageMs(const QString &name) const;
    bool exists(const QString &name) const;
    // The file's JSON object; nothing for a missing file, bad JSON or anything but an object.
    std::optional<boost::json::object> read(const QString &name) const;
    // Writes the text as UTF-8 to the name plus ".tmp", then moves it over the file.
    void write(const QString &name, const QByteArray &utf8) const;

    static QString spotifyGlobalName();
    static QString countryName(const QString &code);

private:
    QString m_folder;
    const Clock &m_clock;
};
