/*
 * Converts between cache entries and their JSON files. The two form functions produce the bytes
 * that write stores, and read returns the object that the remaining functions then classify by
 * form, age and version. Malformed content gives an empty result or a default, while a failed
 * write throws.
 */
#include "services/lyrics/lyrics_cache_file.h"

#include "core/appdata/safe_file.h"

#include <QDir>
#include <QRegularExpression>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <stdexcept>

namespace {

constexpr qint64 MsPerDay = 24LL * 60 * 60 * 1000;

// Maps a missing member or one of another type to null, so the found form carries both text keys
// whatever the record holds.
boost::json::value textOrNull(const boost::json::object &record, std::string_view key)
{
    const boost::json::value *value = record.if_contains(key);
    if (value && value->is_string())
        return *value;
    return nullptr;
}

QByteArray compact(const boost::json::object &object)
{
    return QByteArray::fromStdString(boost::json::serialize(object));
}

} // namespace

std::optional<boost::json::object> LyricsCacheFile::read(const QString &path)
{
    const std::optional<QByteArray> bytes = SafeFile::read(path);
    if (!bytes)
        return std::nullopt;
    boost::system::error_code error;
    // Passing an error code makes malformed JSON set it instead of throwing. The view does not
    // copy the bytes, so they have to outlive the parse.
    boost::json::value value = boost::json::parse(boost::json::string_view(bytes->constData(), size_t(bytes->size())), error);
    if (error || !value.is_object())
        return std::nullopt;
    return std::move(value.get_object());
}

void LyricsCacheFile::write(const QString &folder, const QString &key, const QByteArray &content)
{
    // mkpath also succeeds when the folder already exists, so repeated writes pass this check.
    if (!QDir().mkpath(folder))
        throw std::runtime_error("Cannot create the lyrics folder");
    SafeFile::replace(folder + QLatin1Char('/') + key + QStringLiteral(".json"), content);
}

QByteArray LyricsCacheFile::foundForm(const boost::json::object &record)
{
    const boost::json::value *instrumental = record.if_contains("instrumental");
    boost::json::object entry;
    // The record's "syncedLyrics" and "plainLyrics" are stored under the shorter names that
    // buildLyrics reads.
    entry["synced"] = textOrNull(record, "syncedLyrics");
    entry["plain"] = textOrNull(record, "plainLyrics");
    entry["instrumental"] = instrumental && instrumental->is_bool() && instrumental->get_bool();
    entry["v"] = Version;
    return compact(entry);
}

QByteArray LyricsCacheFile::notFoundForm(const QDateTime &localTime)
{
    boost::json::object entry;
    entry["none"] = true;
    entry["at"] = formatLocalTime(localTime).toStdString();
    return compact(entry);
}

bool LyricsCacheFile::isNotFound(const boost::json::object &entry)
{
    // The flag has to be a boolean true; an entry with "none" set to false is not a not-found
    // entry.
    const boost::json::value *none = entry.if_contains("none");
    return none && none->is_bool() && none->get_bool();
}

bool LyricsCacheFile::isFreshNotFound(const boost::json::object &entry, qint64 nowMs)
{
    const boost::json::value *at = entry.if_contains("at");
    if (!at || !at->is_string())
        return false;
    const std::optional<QDateTime> written = parseLocalTime(QString::fromStdString(std::string(at->get_string())));
    if (!written)
        return false;
    // Whole days, cut towards zero: a time in the future is 0 or fewer days old.
    const qint64 ageDays = (nowMs - written->toMSecsSinceEpoch()) / MsPerDay;
    // An entry written 71 hours ago is 2 whole days old and still fresh; at exactly 72 hours it is
    // 3 days old and no longer is.
    return ageDays < NotFoundTrustDays;
}

double LyricsCacheFile::version(const boost::json::object &entry)
{
    const boost::json::value *v = entry.if_contains("v");
    // The result 0 makes an entry without a usable "v" compare as older than any positive version.
    if (!v || !v->is_number())
        return 0;
    return v->to_number<double>();
}

QString LyricsCacheFile::formatLocalTime(const QDateTime &time)
{
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"));
}

std::optional<QDateTime> LyricsCacheFile::parseLocalTime(const QString &text)
{
    // The fraction is optional as a whole, so a time that ends after the seconds matches with
    // group 7 empty.
    static const QRegularExpression form(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})T(\\d{2}):(\\d{2}):(\\d{2})(?:\\.(\\d{1,6}))?$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    // Milliseconds from the first three fraction digits; the microseconds cannot matter for days.
    const int ms = match.captured(7).leftJustified(3, QLatin1Char('0')).left(3).toInt();
    // The fraction is padded on the right: "5" becomes "500" and means 500 ms, "123456" is cut to
    // 123, and no fraction becomes "000".
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt(), ms);
    // The pattern only counts digits, so a month 13 or an hour 25 gets this far and is rejected
    // here.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    const QDateTime local(date, time, Qt::LocalTime);
    if (!local.isValid())
        return std::nullopt;
    return local;
}
