#pragma once

#include "core/async/pending_result.h"

#include "core/net/http_client.h"
#include "core/records/track.h"
#include "services/lyrics/lyrics.h"
#include "services/lyrics/lyrics_service_interface.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include <memory>
#include <optional>
#include <utility>

class Clock;

// What one LRCLIB search found: a record (or none), and whether every request was answered.
// A lookup that lost a request has not shown that the song has no lyrics.
struct LrclibLookupResult {
    std::optional<boost::json::object> record;
    bool everyRequestAnswered = true;
};

// Finds a song's lyrics on LRCLIB and keeps them in the "lyrics" cache folder and in memory. One
// lookup per song at a time; callers asking meanwhile share it. Nothing here fails towards the
// screens: every failure ends in an answer without lyrics, and a failed lookup is tried again on
// the next request. (Coroutine parameters are taken by value.)
class LyricsService : public LyricsServiceInterface
{
    Q_OBJECT
public:
    using Query = QList<std::pair<QString, QString>>;

    static constexpr qint64 PurgeDelayMs = 20000;
    static constexpr qint64 ConnectTimeoutMs = 12000;
    static constexpr qint64 HeadersTimeoutMs = 15000;
    static constexpr qint64 BodyTimeoutMs = 15000;
    // A candidate further off than this many seconds is never used with its timings.
    static constexpr double DurationToleranceSeconds = 3;
    // The durations "/api/get" takes; others are left out of the request.
    static constexpr qint64 MinLookupDurationSeconds = 1;
    static constexpr qint64 MaxLookupDurationSeconds = 3600;

    // `lyricsFolder` is created on the first write. The purge of old cache files runs once,
    // 20 s later.
    explicit LyricsService(const QString &lyricsFolder, Clock &clock, QObject *parent = nullptr);
    ~LyricsService() override;

    static QByteArray userAgent();
    static HttpMessages messages();
    // https://lrclib.net, or TALLOWEN_LRCLIB_URL.
    static QUrl defaultBaseUrl();

    QString folder() const { return m_folder; }
    QUrl baseUrl() const { return m_base; }

    // The song's lyrics, or none (also for catalogue-only chart songs). Never fails. The store
    // prefetches by calling this and dropping the task: the lookup runs on and fills the caches.
    QCoro::Task<std::optional<Lyrics>> lyricsFor(Track track) override;
    // The memory cache's lyrics for the song; none when it has none or is not known yet.
    std::optional<Lyrics> cachedLyrics(const Track &track) const override;
    // Whether the song is known: with lyrics, or known to have none.
    bool hasCachedLyrics(const Track &track) const override;
    bool isPending(const Track &track) const override;

    // The cache file, else LRCLIB; fills the memory cache and writes the file unless a request
    // failed without a result.
    QCoro::Task<std::optional<Lyrics>> loadOrFetch(Track track, QString key);
    // The get, then the search by track and artist, then the free search. Throws when every
    // request failed and nothing was found.
    QCoro::Task<LrclibLookupResult> fetchLrclibLyrics(Track track);
    // One request: the JSON of a 200, none for a 404; throws for anything else.
    QCoro::Task<std::optional<boost::json::value>> getJson(QString path, Query query);

    // Drops cache files of older forms, and their memory entries.
    void purgeOldCache();

private:
    struct Attempts {
        int made = 0;
        int failed = 0;
    };

    // getJson counting the attempt; a failure gives no answer.
    QCoro::Task<std::optional<boost::json::value>> attempt(QString path, Query query, Attempts *attempts);
    QCoro::Task<void> runLookup(Track track, QString key, std::shared_ptr<PendingResult<std::optional<Lyrics>>> lookup);
    void writeCacheFile(const QString &key, const QByteArray &content) const;
    void throwIfClosing() const;

    QString m_folder;
    QUrl m_base;
    Clock &m_clock;
    QHash<QString, std::optional<Lyrics>> m_memory;
    QHash<QString, std::shared_ptr<PendingResult<std::optional<Lyrics>>>> m_pending;
    bool m_closing = false;
    std::unique_ptr<HttpClient> m_http;
};
