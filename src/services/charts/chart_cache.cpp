/*
 * Keeps named JSON files in one folder and judges their age by modification time against the given
 * clock. Every file access goes through path(), so even a mere check or read creates the folder.
 * The clock is held by reference and must outlive the cache.
 */
#include "services/charts/chart_cache.h"

#include "core/appdata/safe_file.h"
#include "core/time/clock.h"

#include <QDir>
#include <QFileInfo>

#include <boost/json/parse.hpp>

#include <exception>

ChartCache::ChartCache(const QString &appFolderPath, const Clock &clock)
    : m_folder(appFolderPath + QStringLiteral("/charts"))
    , m_clock(clock)
{
}

QString ChartCache::path(const QString &name) const
{
    QDir().mkpath(m_folder);
    return m_folder + QLatin1Char('/') + name;
}

bool ChartCache::exists(const QString &name) const
{
    return QFileInfo(path(name)).isFile();
}

qint64 ChartCache::ageMs(const QString &name) const
{
    const QFileInfo info(path(name));
    if (!info.isFile())
        return MissingAgeMs;
    // Negative when the file's time lies ahead of the clock.
    return m_clock.nowMs() - info.lastModified().toMSecsSinceEpoch();
}

std::optional<boost::json::object> ChartCache::read(const QString &name) const
{
    const std::optional<QByteArray> bytes = SafeFile::read(path(name));
    if (!bytes)
        return std::nullopt;
    boost::system::error_code error;
    // With an error code, bad JSON is reported through `error` instead of an exception.
    boost::json::value value = boost::json::parse(std::string_view(bytes->constData(), size_t(bytes->size())), error);
    if (error || !value.is_object())
        return std::nullopt;
    return std::move(value.get_object());
}

void ChartCache::write(const QString &name, const QByteArray &utf8) const
{
    try {
        SafeFile::replace(path(name), utf8);
    } catch (const std::exception &) {
        // A cache that cannot be written is only a slower next start.
    }
}

QString ChartCache::spotifyGlobalName()
{
    return QStringLiteral("spotify-global.json");
}

QString ChartCache::countryName(const QString &code)
{
    return QStringLiteral("daily-chart-") + code + QStringLiteral(".json");
}
