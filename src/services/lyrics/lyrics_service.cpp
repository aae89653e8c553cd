#include "services/lyrics/lyrics_service.h"

#include "core/appdata/safe_file.h"
#include "core/net/endpoints.h"
#include "core/net/query_builder.h"
#include "core/time/clock.h"
#include "services/lyrics/indic_romanizer.h"
#include "services/lyrics/lrc_parser.h"
#include "services/lyrics/lyrics_cache_file.h"
#include "services/lyrics/lyrics_matching.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QtDebug>

#include <boost/json/array.hpp>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

constexpr double Infinite = std::numeric_limits<double>::infinity();
// A record without a usable duration counts as this far off, just past the tolerance.
constexpr double UnknownDurationDistance = 4;
// Unsynced words are worth less than synced ones at the same distance.
constexpr double UnsyncedPenalty = 5;

bool isInstrumental(const boost::json::object &record)
{
    const boost::json::value *value = record.if_contains("instrumental");
    return value && value->is_bool() && value->get_bool();
}

bool hasIndicWords(const boost::json::object &record)
{
    return containsIndicScript(lyricsJsonText(record, "syncedLyrics") + lyricsJsonText(record, "plainLyrics"));
}

double durationDistance(const boost::json::object &record, qint64 trackDuration)
{
    if (trackDuration <= 0)
        return 0;
    const boost::json::value *duration = record.if_contains("duration");
    if (duration && duration->is_number()) {
        const double seconds = duration->to_number<double>();
        if (seconds > 0)
            return std::abs(seconds - double(trackDuration));
    }
    return UnknownDurationDistance;
}

// The entry of a cache file or an LRCLIB record in the shape buildLyrics reads.
boost::json::object lyricsEntry(const boost::json::object &record)
{
    boost::json::object entry;
    if (const boost::json::value *synced = record.if_contains("syncedLyrics"))
        entry["synced"] = *synced;
    if (const boost::json::value *plain = record.if_contains("plainLyrics"))
        entry["plain"] = *plain;
    entry["instrumental"] = isInstrumental(record);
    return entry;
}

// The words of a far candidate without its timings; empty when it has none.
QString untimedWords(const boost::json::object &record)
{
    const QString plain = lyricsJsonText(record, "plainLyrics");
    if (!plain.trimmed().isEmpty())
        return plain;
    QStringList texts;
    for (const LyricLine &line : parseLrc(lyricsJsonText(record, "syncedLyrics")))
        texts << line.text;
    return texts.join(QLatin1Char('\n'));
}

} // namespace

LyricsService::LyricsService(const QString &lyricsFolder, Clock &clock, QObject *parent)
    : LyricsServiceInterface(parent)
    , m_folder(lyricsFolder)
    , m_base(defaultBaseUrl())
    , m_clock(clock)
    , m_http(std::make_unique<HttpClient>(messages(), clock))
{
    m_http->setUserAgent(userAgent());
    m_clock.singleShot(PurgeDelayMs, this, [this] { purgeOldCache(); });
}

LyricsService::~LyricsService()
{
    // Requests in flight end now with an error; their lookups see the flag and stop without
    // writing, while the maps they finish with are still alive.
    m_closing = true;
    m_http.reset();
}

QByteArray LyricsService::userAgent()
{
    return QByteArrayLiteral("Tallowen/0.2 (personal music app)");
}

HttpMessages LyricsService::messages()
{
    // Never shown: a failed lookup is an answer without lyrics.
    return {
        QStringLiteral("Couldn’t reach the lyrics service."),
        QStringLiteral("The lyrics service is taking too long to answer."),
        QStringLiteral("The lyrics service couldn’t answer right now."),
        QStringLiteral("The lyrics service sent an answer Tallowen can’t read."),
    };
}

QUrl LyricsService::defaultBaseUrl()
{
    return Endpoints::base(QStringLiteral("LRCLIB"), QUrl(QStringLiteral("https://lrclib.net")));
}

QCoro::Task<std::optional<Lyrics>> LyricsService::lyricsFor(Track track)
{
    // Catalogue-only chart songs are resolved to a playable song first; that one has lyrics.
    if (track.isChart())
        co_return std::nullopt;
    const QString key = lyricsCacheKey(track);
    if (const auto known = m_memory.constFind(key); known != m_memory.constEnd())
        co_return *known;

    std::shared_ptr<PendingResult<std::optional<Lyrics>>> lookup = m_pending.value(key);
    if (!lookup) {
        lookup = std::make_shared<PendingResult<std::optional<Lyrics>>>();
        m_pending.insert(key, lookup);
        // Runs on its own: every caller only waits for the shared result.
        runLookup(track, key, lookup);
    }
    co_return co_await lookup->wait();
}

QCoro::Task<void> LyricsService::runLookup(Track track, QString key, std::shared_ptr<PendingResult<std::optional<Lyrics>>> lookup)
{
    std::optional<Lyrics> result;
    try {
        result = co_await loadOrFetch(track, key);
    } catch (const std::exception &error) {
        if (!m_closing)
            qWarning("Lyrics lookup failed: %s", error.what());
    }
    if (m_pending.value(key) == lookup)
        m_pending.remove(key);
    lookup->settle(std::move(result));
}

std::optional<Lyrics> LyricsService::cachedLyrics(const Track &track) const
{
    return m_memory.value(lyricsCacheKey(track));
}

bool LyricsService::hasCachedLyrics(const Track &track) const
{
    return m_memory.contains(lyricsCacheKey(track));
}

bool LyricsService::isPending(const Track &track) const
{
    return m_pending.contains(lyricsCacheKey(track));
}

QCoro::Task<std::optional<Lyrics>> LyricsService::loadOrFetch(Track track, QString key)
{
    std::optional<boost::json::object> stale;
    const QString path = m_folder + QLatin1Char('/') + key + QStringLiteral(".json");
    if (const std::optional<boost::json::object> entry = LyricsCacheFile::read(path)) {
        if (LyricsCacheFile::isNotFound(*entry)) {
            if (LyricsCacheFile::isFreshNotFound(*entry, m_clock.nowMs())) {
                m_memory.insert(key, std::nullopt);
                co_return std::nullopt;
            }
        } else {
            const QString words = lyricsJsonText(*entry, "synced") + lyricsJsonText(*entry, "plain");
            // Early entries kept Punjabi lyrics that the romanisation of the time could not read.
            if (LyricsCacheFile::version(*entry) < 2 && containsGurmukhi(words)) {
                stale = *entry;
            } else {
                std::optional<Lyrics> lyrics = buildLyrics(*entry);
                m_memory.insert(key, lyrics);
                co_return lyrics;
            }
        }
    }

    LrclibLookupResult found;
    try {
        found = co_await fetchLrclibLyrics(track);
    } catch (const std::exception &) {
        found.record.reset();
        found.everyRequestAnswered = false;
    }
    throwIfClosing();

    if (!found.record && !found.everyRequestAnswered) {
        // An outage is no proof that the song has no lyrics: keep nothing, so the next request
        // for it tries again.
        co_return stale ? buildLyrics(*stale) : std::nullopt;
    }

    writeCacheFile(key, found.record ? LyricsCacheFile::foundForm(*found.record)
                                     : LyricsCacheFile::notFoundForm(QDateTime::fromMSecsSinceEpoch(m_clock.nowMs())));
    std::optional<Lyrics> lyrics = found.record ? buildLyrics(lyricsEntry(*found.record)) : std::nullopt;
    m_memory.insert(key, lyrics);
    co_return lyrics;
}

void LyricsService::writeCacheFile(const QString &key, const QByteArray &content) const
{
    try {
        LyricsCacheFile::write(m_folder, key, content);
    } catch (const std::exception &error) {
        // The answer still counts for this run; the file is written again after a later lookup.
        qWarning("Lyrics cache not written: %s", error.what());
    }
}

QCoro::Task<LrclibLookupResult> LyricsService::fetchLrclibLyrics(Track track)
{
    const QString title = cleanTitleForLyrics(track.title, track.artist);
    const QString artist = lyricsArtist(track.artist);
    const qint64 duration = track.duration;
    Attempts attempts;

    Query getQuery{{QStringLiteral("track_name"), title}, {QStringLiteral("artist_name"), artist}};
    // LRCLIB refuses a duration outside its range with a 400; a longer song (a live set) is
    // looked up without one.
    if (duration >= MinLookupDurationSeconds && duration <= MaxLookupDurationSeconds)
        getQuery.append({QStringLiteral("duration"), QString::number(duration)});
    const std::optional<boost::json::value> exact = co_await attempt(QStringLiteral("/api/get"), getQuery, &attempts);

    std::optional<boost::json::object> held;
    if (exact && exact->is_object() && isUsableLrclibResult(exact->get_object())) {
        if (!hasIndicWords(exact->get_object()))
            co_return LrclibLookupResult{exact->get_object(), attempts.failed == 0};
        // Latin-letter lyrics of the same song may still turn up in the searches.
        held = exact->get_object();
    }

    const QList<Query> searches{
        {{QStringLiteral("track_name"), title}, {QStringLiteral("artist_name"), artist}},
        {{QStringLiteral("q"), artist + QLatin1Char(' ') + title}},
    };
    std::optional<boost::json::object> far;
    double farDistance = Infinite;
    for (const Query &query : searches) {
        const std::optional<boost::json::value> answer = co_await attempt(QStringLiteral("/api/search"), query, &attempts);
        if (!answer || !answer->is_array())
            continue;
        std::optional<boost::json::object> best;
        std::optional<boost::json::object> bestLatin;
        double bestDistance = Infinite;
        double bestLatinDistance = Infinite;
        for (const boost::json::value &element : answer->get_array()) {
            if (!element.is_object())
                continue;
            const boost::json::object &record = element.get_object();
            if (!isUsableLrclibResult(record) || !looseNameMatch(lyricsJsonText(record, "trackName"), title))
                continue;
            double distance = durationDistance(record, duration);
            if (distance > DurationToleranceSeconds) {
                // Another cut of the song: its words may do, its timings would not.
                if (!isInstrumental(record) && distance < farDistance) {
                    far = record;
                    farDistance = distance;
                }
                continue;
            }
            if (lyricsJsonText(record, "syncedLyrics").trimmed().isEmpty())
                distance += UnsyncedPenalty;
            if (distance < bestDistance) {
                best = record;
                bestDistance = distance;
            }
            if (!hasIndicWords(record) && distance < bestLatinDistance) {
                bestLatin = record;
                bestLatinDistance = distance;
            }
        }
        if (bestLatin)
            co_return LrclibLookupResult{std::move(bestLatin), attempts.failed == 0};
        if (!held && best)
            held = std::move(best);
    }

    if (held)
        co_return LrclibLookupResult{std::move(held), attempts.failed == 0};
    if (!far) {
        if (attempts.failed == attempts.made)
            throw std::runtime_error("LRCLIB unreachable");
        co_return LrclibLookupResult{std::nullopt, attempts.failed == 0};
    }

    const QString words = untimedWords(*far);
    if (words.trimmed().isEmpty())
        co_return LrclibLookupResult{std::nullopt, attempts.failed == 0};
    boost::json::object untimed = *far;
    untimed["syncedLyrics"] = nullptr;
    untimed["plainLyrics"] = words.toStdString();
    co_return LrclibLookupResult{std::move(untimed), attempts.failed == 0};
}

QCoro::Task<std::optional<boost::json::value>> LyricsService::attempt(QString path, Query query, Attempts *attempts)
{
    ++attempts->made;
    try {
        std::optional<boost::json::value> answer = co_await getJson(path, query);
        co_return answer;
    } catch (const std::exception &error) {
        ++attempts->failed;
        qDebug("LRCLIB %s failed: %s", qPrintable(path), error.what());
    }
    // The service is going away: no further request may start.
    throwIfClosing();
    co_return std::nullopt;
}

QCoro::Task<std::optional<boost::json::value>> LyricsService::getJson(QString path, Query query)
{
    throwIfClosing();
    QueryBuilder builder;
    for (const auto &[key, value] : query)
        builder.add(key, value);
    const QUrl url = builder.applyTo(QueryBuilder::join(m_base, path.toUtf8()));

    HttpRequestOptions options;
    options.connectTimeoutMs = ConnectTimeoutMs;
    options.responseTimeoutMs = HeadersTimeoutMs;
    options.bodyTimeoutMs = BodyTimeoutMs;
    // The body's own limit is a silence; this caps a body that trickles on.
    options.totalTimeoutMs = ConnectTimeoutMs + HeadersTimeoutMs + BodyTimeoutMs;
    const HttpResponse response = co_await m_http->get(url, options);
    throwIfClosing();
    if (response.status == 404)
        co_return std::nullopt;
    if (response.status != 200) {
        throw HttpError(HttpError::Kind::Status, QStringLiteral("HTTP %1").arg(response.status), messages().status, url,
                        response.status);
    }
    co_return m_http->parseJson(response.body, url);
}

void LyricsService::throwIfClosing() const
{
    if (m_closing)
        throw std::runtime_error("The lyrics service is closing");
}

void LyricsService::purgeOldCache()
{
    QDir folder(m_folder);
    if (!folder.exists())
        return;
    const QStringList names = folder.entryList({QStringLiteral("*.json")}, QDir::Files | QDir::Hidden);
    for (const QString &name : names) {
        const QString path = folder.filePath(name);
        const std::optional<QByteArray> text = SafeFile::read(path);
        if (!text)
            continue;
        if (text->contains(QByteArrayLiteral("\"v\":3")) || text->contains(QByteArrayLiteral("\"none\":true")))
            continue;
        // An older form: dropped once, fetched again when next needed.
        if (QFile::remove(path))
            m_memory.remove(name.chopped(int(qstrlen(".json"))));
    }
}
