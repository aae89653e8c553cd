/*
 * Serves lyrics lookups and searches from a list of JSON records loaded from the test data at
 * construction. One prefix route hands requests to dispatch(), which picks get() for a single
 * record or search() for a list. Both read the current records on each request, so records set or
 * added by a test count from the next request on.
 */
#include "support/fakes/lrclib/fake_lrclib.h"

#include <QFile>
#include <QUrlQuery>

#include <boost/json/array.hpp>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <cmath>

namespace {

// A missing member and one that is not a string, such as a JSON null, both give a null string, so
// callers need no check of their own.
QString text(const boost::json::object &object, std::string_view key)
{
    const boost::json::value *value = object.if_contains(key);
    return value && value->is_string() ? QString::fromStdString(std::string(value->get_string())) : QString();
}

QByteArray json(const boost::json::value &value)
{
    return QByteArray::fromStdString(boost::json::serialize(value));
}

// LRCLIB's error body.
FakeServer::Response error(int status, const char *name, const char *message)
{
    boost::json::object body;
    body["message"] = message;
    body["name"] = name;
    body["statusCode"] = status;
    return FakeServer::Response::json(json(body), status);
}

// Lowers only the query, so the haystack must come in lower case. Words match in any order and as
// parts of words: "tide lum" matches "lumen tide harbour lights".
bool containsAllWords(const QString &haystack, const QString &query)
{
    const QStringList words = query.toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &word : words) {
        if (!haystack.contains(word))
            return false;
    }
    // With no words the loop refuses nothing; this keeps a blank query from matching every record.
    return !words.isEmpty();
}

} // namespace

FakeLrclib::FakeLrclib(QObject *parent)
    : QObject(parent)
{
    QFile file(QStringLiteral(TALLOWEN_TEST_DATA_DIR "/lrclib/catalogue.json"));
    // Ends the process at once, so a wrong data path does not show up later as songs without
    // lyrics.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("FakeLrclib: no catalogue in %s", TALLOWEN_TEST_DATA_DIR "/lrclib");
    // Parsing without an error code throws on malformed JSON, and as_array() and as_object() throw
    // on another shape.
    const boost::json::value catalogue = boost::json::parse(file.readAll().toStdString());
    for (const boost::json::value &entry : catalogue.as_array())
        m_records.append(entry.as_object());
    m_server.routePrefix("GET", QStringLiteral("/lrclib/"), [this](const FakeServer::Request &request) { return dispatch(request); });
}

FakeLrclib::~FakeLrclib() = default;

QUrl FakeLrclib::baseUrl() const
{
    return m_server.url(QStringLiteral("/lrclib"));
}

void FakeLrclib::exportEnvironment() const
{
    qputenv(environmentVariable().toLatin1().constData(), baseUrl().toEncoded());
}

boost::json::object FakeLrclib::record(const QString &trackName, const QString &artistName, double duration,
                                       const QString &syncedLyrics, const QString &plainLyrics, bool instrumental)
{
    boost::json::object record;
    // Derived from the two names alone, so records of one song share an id even when their lyrics
    // or durations differ.
    record["id"] = qHash(trackName + artistName) % 1000000;
    record["name"] = trackName.toStdString();
    record["trackName"] = trackName.toStdString();
    record["artistName"] = artistName.toStdString();
    record["albumName"] = "Fake Album";
    if (duration > 0)
        record["duration"] = duration;
    else
        record["duration"] = nullptr;
    record["instrumental"] = instrumental;
    // Tests for null, not empty: QString() becomes a JSON null, while an empty but non-null text
    // stays an empty string. The synced lyrics follow the same rule.
    if (plainLyrics.isNull())
        record["plainLyrics"] = nullptr;
    else
        record["plainLyrics"] = plainLyrics.toStdString();
    if (syncedLyrics.isNull())
        record["syncedLyrics"] = nullptr;
    else
        record["syncedLyrics"] = syncedLyrics.toStdString();
    return record;
}

FakeServer::Response FakeLrclib::dispatch(const FakeServer::Request &request) const
{
    if (request.path == getPath())
        return get(request);
    if (request.path == searchPath())
        return search(request);
    return error(404, "NotFound", "No such path");
}

FakeServer::Response FakeLrclib::get(const FakeServer::Request &request) const
{
    const QString trackName = request.queryItem(QStringLiteral("track_name")).toLower();
    const QString artistName = request.queryItem(QStringLiteral("artist_name")).toLower();
    if (trackName.isEmpty() || artistName.isEmpty())
        return error(400, "ValidationError", "track_name and artist_name are required");
    const bool hasDuration = QUrlQuery(request.query).hasQueryItem(QStringLiteral("duration"));
    bool readable = false;
    const double duration = request.queryItem(QStringLiteral("duration")).toDouble(&readable);
    // The service takes a duration of 1 to 3600 seconds, or none.
    if (hasDuration && (!readable || duration < 1 || duration > 3600))
        return error(400, "ValidationError", "duration: must be between 1 and 3600");
    for (const boost::json::object &record : m_records) {
        if (text(record, "trackName").toLower() != trackName || text(record, "artistName").toLower() != artistName)
            continue;
        const boost::json::value *length = record.if_contains("duration");
        // The 2 s are inclusive: a request for 214 accepts records from 212 to 216. A record
        // without a numeric duration is passed over here, but can be found by a request that gives
        // none.
        if (hasDuration && (!length || !length->is_number() || std::abs(length->to_number<double>() - duration) > 2))
            continue;
        // The first match in list order wins, so a record appended by addRecord() does not
        // displace an earlier one that also fits.
        return FakeServer::Response::json(json(record));
    }
    return error(404, "TrackNotFound", "Failed to find specified track");
}

FakeServer::Response FakeLrclib::search(const FakeServer::Request &request) const
{
    const QString q = request.queryItem(QStringLiteral("q"));
    const QString trackName = request.queryItem(QStringLiteral("track_name")).toLower();
    const QString artistName = request.queryItem(QStringLiteral("artist_name")).toLower();
    // An artist_name alone is not enough.
    if (q.trimmed().isEmpty() && trackName.isEmpty())
        return error(400, "ValidationError", "q or track_name is required");
    boost::json::array found;
    for (const boost::json::object &record : m_records) {
        const QString name = text(record, "trackName").toLower();
        const QString artist = text(record, "artistName").toLower();
        // A q that is not blank takes over and the other two parameters are ignored. Otherwise
        // both names match as substrings, and an empty artist_name accepts any artist.
        const bool matches = q.trimmed().isEmpty()
            ? name.contains(trackName) && (artistName.isEmpty() || artist.contains(artistName))
            : containsAllWords(artist + QLatin1Char(' ') + name, q);
        if (matches)
            found.push_back(record);
    }
    // No match is an empty list here, where get() answers 404.
    return FakeServer::Response::json(json(found));
}
