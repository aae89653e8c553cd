/*
 * Loads the trending data in two stages and merges it into one song list. refresh starts or joins
 * a load; its first pass mixes what the caches and quick answers give, publishes it, and hands the
 * still running requests to followUp. followUp lets them finish, refetches stale countries and
 * rebuilds the list without reshuffling it. Country fetches pass their results on through the
 * cache files, which the rebuilds read. The generation number decides which load may write the
 * lists, and after a wait the coroutines check that the service still exists before they touch a
 * member.
 */
#include "services/charts/charts_service.h"

#include "core/appdata/json_files.h"
#include "core/net/http_client.h"
#include "core/net/query_builder.h"
#include "core/records/json_fields.h"
#include "core/records/song_keys.h"
#include "core/time/clock.h"
#include "services/audius/audius_client.h"
#include "services/charts/chart_endpoints.h"
#include "services/charts/chart_feeds.h"

#include <QHash>
#include <QPointer>
#include <QSet>

#include <boost/json/serialize.hpp>

#include <algorithm>

namespace {

const QString SpotifyChartName = QStringLiteral("Global Top 50");
const QString CommunityName = QStringLiteral("Community");

HttpMessages chartMessages()
{
    // Chart failures never reach the screens as they are; the page shows its own sentence.
    return {
        QStringLiteral("Couldn’t reach the charts. Check your connection and try again."),
        QStringLiteral("The charts are taking too long to answer. Try again."),
        QStringLiteral("The charts couldn’t answer right now. Try again later."),
        QStringLiteral("The charts sent an answer Tallowen can’t read. Try again later."),
    };
}

// The seen time of a stored entry: any JSON number.
std::optional<qint64> seenTime(const boost::json::value &value)
{
    // Cut and clamped to 64 bits: a stored time past the range must not overflow the conversion.
    if (!value.is_number())
        return std::nullopt;
    return JsonFields::integer(&value);
}

// Numbers the songs from 1, so index 0 becomes "Community #1", and clears the rank change and new
// mark. It works on copies because the same Audius list is passed in again by the later rebuilds
// of this load.
QList<Track> communityCopies(const QList<Track> &audiusSongs)
{
    QList<Track> copies;
    copies.reserve(audiusSongs.size());
    for (qsizetype i = 0; i < audiusSongs.size(); ++i) {
        Track copy = audiusSongs.at(i);
        copy.label = QStringLiteral("Community #") + QString::number(i + 1);
        copy.rankChange.reset();
        copy.isNew = false;
        copies.append(std::move(copy));
    }
    return copies;
}

// Waits for a pending chart until the deadline; none when it is not there by then.
using PendingChart = SharedResult<std::optional<CountryChart>>;

} // namespace

// What a first pass started, for its follow-up.
struct ChartsService::PendingLoad {
    // Compared with m_generation before the lists are written; a difference means that a newer
    // load has started.
    quint64 generation = 0;
    // One request with two waiters: the first pass gives up at its deadline, while followUp waits
    // for the same result to finish.
    SharedResult<QList<Track>> spotify;
    // Keyed by country code and holding just the countries whose fetch the first pass started;
    // without force these are "in" and "us".
    QHash<QString, PendingChart> networkCountries;
    // What the first pass showed, kept as the fallback for when the request itself brings no
    // songs.
    QList<Track> firstPassSpotify;
    // Kept so that the rebuilds reuse the list instead of asking Audius again.
    QList<Track> audius;
};

QString ChartsService::loadErrorText()
{
    return QStringLiteral("Couldn’t load what’s trending. Check your connection and try again.");
}

// m_cache takes its path from the member, since the parameter has already been moved from. This
// relies on m_appFolder being declared before m_cache.
ChartsService::ChartsService(AppDataFolder appFolder, AudiusClient &webClient, Clock &clock, ChartsTimings timings,
                             QObject *parent)
    : ChartsServiceInterface(parent)
    , m_appFolder(std::move(appFolder))
    , m_webClient(webClient)
    , m_clock(clock)
    , m_timings(timings)
    , m_cache(m_appFolder.path(), clock)
{
}

ChartsService::~ChartsService() = default;

// A call during a running load joins it as it is, so its force flag has no effect then. Otherwise
// a load of exactly freshForMs ago still counts as fresh, but an empty Mix is reloaded whatever
// its age.
QCoro::Task<void> ChartsService::refresh(bool force)
{
    if (!isLoadRunning()) {
        const bool fresh = m_loadedAt && m_clock.nowMs() - *m_loadedAt <= m_timings.freshForMs;
        if (!force && fresh && !m_trending.isEmpty())
            co_return;
        m_runningLoad = SharedResult<bool>::start(runLoad(force), false, m_clock, 0, this);
    }
    // A copy of its own, so that this caller keeps waiting on the load it joined even if a later
    // refresh replaces the member.
    const SharedResult<bool> running = m_runningLoad;
    co_await running.wait();
}

// Gives the shared result a value to hold, as loadAll returns none. True means just that the first
// pass ended; whether it found songs is told by m_status.
QCoro::Task<bool> ChartsService::runLoad(bool force)
{
    co_await loadAll(force);
    co_return true;
}

// Starts the requests first and waits afterwards, so they run side by side and the waits overlap.
// Spotify and the countries are waited for up to a deadline; what misses it is picked up by
// followUp.
QCoro::Task<void> ChartsService::loadAll(bool force)
{
    // The service can be destroyed during a wait, so this pointer is checked after each one,
    // before a member is used.
    QPointer<ChartsService> self(this);
    auto load = std::make_shared<PendingLoad>();
    load->generation = ++m_generation;
    m_status = ChartsStatus::loading;
    m_errorText.reset();
    Q_EMIT changed();

    load->spotify = SharedResult<QList<Track>>::start(fetchSpotifyGlobalChart(force), {}, m_clock, m_timings.spotifyCapMs, this);
    for (const ChartCountry &country : ChartFeeds::countries()) {
        // Without force the other countries come from their caches in this pass; followUp fetches
        // those older than StaleAfterMs.
        if (force || country.code == QLatin1String("in") || country.code == QLatin1String("us")) {
            load->networkCountries.insert(country.code,
                PendingChart::start(fetchCountryChart(country.code, country.name, true), std::nullopt, m_clock, 0, this));
        }
    }
    const auto audius = SharedResult<QList<Track>>::start(m_webClient.fetchAudiusTrending(60), {}, m_clock,
                                                          m_timings.audiusCapMs, this);

    QList<Track> spotify;
    // A cached chart of up to 7 days is shown at once, even when past the 3 hours after which it
    // is refetched. The request started above keeps running, and followUp swaps in its result.
    if (!force && m_cache.ageMs(ChartCache::spotifyGlobalName()) <= ShowableAgeMs) {
        if (const auto cached = m_cache.read(ChartCache::spotifyGlobalName()))
            spotify = ChartFeeds::parseSpotifyChart(*cached, [this](const QString &week) { setChartWeek(week); });
    }
    // Also reached when a cached chart was found but held no readable song. If the deadline
    // passes, the list stays empty and this pass builds the Mix without Spotify.
    if (spotify.isEmpty()) {
        const qint64 deadline = m_clock.nowMs() + m_timings.spotifyFirstPassWaitMs;
        const std::optional<QList<Track>> arrived = co_await load->spotify.waitUntil(m_clock, deadline, this);
        if (!self)
            co_return;
        spotify = arrived.value_or(QList<Track>());
    }
    load->firstPassSpotify = spotify;

    QList<std::optional<CountryChart>> countries;
    // Taken after the Spotify wait, so the countries get their full time however long that took.
    const qint64 countryDeadline = m_clock.nowMs() + m_timings.countryFirstPassWaitMs;
    for (const ChartCountry &country : ChartFeeds::countries()) {
        const bool started = load->networkCountries.contains(country.code);
        // The strict comparison mirrors countryFromCache, which refuses a cache of exactly
        // ShowableAgeMs. A started country at that age is therefore waited for instead of being
        // read as none.
        if (!started || m_cache.ageMs(ChartCache::countryName(country.code)) < ShowableAgeMs) {
            countries.append(countryFromCache(country.code, country.name, ShowableAgeMs));
        } else {
            // All countries share one deadline, so waiting one after the other is waiting together.
            const PendingChart pending = load->networkCountries.value(country.code);
            // Two levels of "none": the outer one means that the deadline passed, the inner one
            // that the fetch ended without a chart. Both leave the country out of this pass.
            const std::optional<std::optional<CountryChart>> arrived = co_await pending.waitUntil(m_clock, countryDeadline, this);
            countries.append(arrived ? *arrived : std::nullopt);
        }
        if (!self)
            co_return;
    }
    const std::optional<QList<Track>> audiusSongs = co_await audius.wait();
    if (!self)
        co_return;
    load->audius = audiusSongs.value_or(QList<Track>());

    // loadAll can be called directly while another load waits. The older one stops here, before it
    // writes lists or status, and starts no follow-up.
    if (load->generation != m_generation)
        co_return;
    // The one build of a load that rotates; the rebuilds in followUp pass false, so songs already
    // on screen don't jump.
    buildTrendingList(spotify, countries, load->audius, true);
    m_loadedAt = m_clock.nowMs();
    if (m_trending.isEmpty()) {
        m_status = ChartsStatus::error;
        m_errorText = loadErrorText();
    } else {
        m_status = ChartsStatus::ready;
    }
    Q_EMIT changed();

    // Not awaited, so refresh completes with the first pass. A QCoro task starts at once and runs
    // on after its Task object is dropped; the shared pointer keeps the load's data alive for it.
    followUp(load);
}

// Works in rounds: the requests of the first pass finish, stale countries are fetched, then "in"
// and "us" get another try if still stale. The lists are rebuilt after the first round and at the
// end. A newer load doesn't stop the fetching, since the fresh caches serve that load too.
QCoro::Task<void> ChartsService::followUp(std::shared_ptr<PendingLoad> load)
{
    QPointer<ChartsService> self(this);
    const std::optional<QList<Track>> spotifyResult = co_await load->spotify.wait();
    if (!self)
        co_return;
    for (const ChartCountry &country : ChartFeeds::countries()) {
        if (!load->networkCountries.contains(country.code))
            continue;
        const PendingChart pending = load->networkCountries.value(country.code);
        // The result is ignored here and in the rounds below: a successful fetch has written its
        // cache file, and the rebuild reads it from there.
        co_await pending.wait();
        if (!self)
            co_return;
    }
    // An empty answer must not remove a Spotify chart that is already on screen.
    const QList<Track> spotify = spotifyResult && !spotifyResult->isEmpty() ? *spotifyResult : load->firstPassSpotify;
    rebuildFromCaches(*load, spotify);

    QList<ChartCountry> stale;
    for (const ChartCountry &country : ChartFeeds::countries()) {
        // The same test as in fetchCountryChart, so a country listed here does go to the network.
        // One that was fetched successfully in the round before has a new cache and is skipped.
        if (m_cache.ageMs(ChartCache::countryName(country.code)) > StaleAfterMs)
            stale.append(country);
    }
    // Limits the load to three countries at a time: 7 stale ones run as groups of 3, 3 and 1,
    // where std::min cuts the last group at the end of the list.
    for (qsizetype start = 0; start < stale.size(); start += 3) {
        // Started together, awaited in turn: the group runs at once and ends with its slowest.
        QList<PendingChart> group;
        for (qsizetype i = start; i < std::min(start + 3, stale.size()); ++i)
            group.append(PendingChart::start(fetchCountryChart(stale[i].code, stale[i].name, true), std::nullopt, m_clock, 0, this));
        for (const PendingChart &pending : std::as_const(group)) {
            co_await pending.wait();
            if (!self)
                co_return;
        }
    }

    QList<ChartCountry> retry;
    for (const ChartCountry &country : ChartFeeds::countries()) {
        // Still stale at this point means that the fetches above wrote no usable feed.
        if ((country.code == QLatin1String("in") || country.code == QLatin1String("us"))
            && m_cache.ageMs(ChartCache::countryName(country.code)) > StaleAfterMs) {
            retry.append(country);
        }
    }
    if (!retry.isEmpty()) {
        co_await m_clock.sleep(m_timings.secondAttemptDelayMs, this);
        if (!self)
            co_return;
        QList<PendingChart> again;
        for (const ChartCountry &country : std::as_const(retry))
            again.append(PendingChart::start(fetchCountryChart(country.code, country.name, true), std::nullopt, m_clock, 0, this));
        for (const PendingChart &pending : std::as_const(again)) {
            co_await pending.wait();
            if (!self)
                co_return;
        }
    }
    rebuildFromCaches(*load, spotify);
}

// Takes the countries from the caches, Spotify's songs from the caller and the Audius songs from
// the load. The generation check comes first, so an outdated load neither changes the lists nor
// signals.
void ChartsService::rebuildFromCaches(const PendingLoad &load, const QList<Track> &spotifySongs)
{
    // A newer load owns the lists now; this one's fetches only refreshed the caches.
    if (load.generation != m_generation)
        return;
    buildTrendingList(spotifySongs, countriesFromCaches(), load.audius, false);
    Q_EMIT changed();
}

QList<std::optional<CountryChart>> ChartsService::countriesFromCaches()
{
    QList<std::optional<CountryChart>> countries;
    for (const ChartCountry &country : ChartFeeds::countries()) {
        countries.append(countryFromCache(country.code, country.name, ShowableAgeMs));
    }
    return countries;
}

// Answers from the cache while it is younger than StaleAfterMs and readable, otherwise asks the
// network. Errors of the request end here, so callers see just songs or an empty list.
QCoro::Task<QList<Track>> ChartsService::fetchSpotifyGlobalChart(bool force)
{
    QPointer<ChartsService> self(this);
    const QString name = ChartCache::spotifyGlobalName();
    std::optional<boost::json::object> chart;
    bool network = force || !m_cache.exists(name) || m_cache.ageMs(name) >= StaleAfterMs;
    if (!network) {
        chart = m_cache.read(name);
        // A cache file that exists but can't be read counts as missing and leads to a request.
        network = !chart;
    }
    if (network) {
        auto request = requestSpotifyChart();
        std::optional<boost::json::object> fetched;
        try {
            fetched = co_await request;
        } catch (const std::exception &) {
        }
        // Must come before the cache is read below, as the service may have gone during the
        // request.
        if (!self)
            co_return QList<Track>();
        // A failed request falls back to the cache, however old.
        chart = fetched ? fetched : m_cache.read(name);
    }
    if (!chart)
        co_return QList<Track>();
    co_return ChartFeeds::parseSpotifyChart(*chart, [this](const QString &week) { setChartWeek(week); });
}

QCoro::Task<std::optional<boost::json::object>> ChartsService::requestSpotifyChart()
{
    // A client of its own, closed with this request on every path. It is the service's child, so
    // a service that goes first takes its client (and the client's running reply) with it.
    struct ClientCloser {
        QPointer<ChartsService> self;
        HttpClient *client;
        ~ClientCloser()
        {
            // Once the service is gone, its destructor has charge of the child client, and a
            // delete here would be a second one.
            if (self)
                delete client;
        }
    };
    const ClientCloser closer{this, new HttpClient(chartMessages(), m_clock, this)};
    HttpClient &client = *closer.client;
    client.setUserAgent(QByteArrayLiteral("Mozilla/5.0 (Tallowen desktop)"));
    HttpRequestOptions options;
    // The answer must arrive within the one limit; no separate connection limit.
    options.connectTimeoutMs = m_timings.spotifyResponseMs;
    options.responseTimeoutMs = m_timings.spotifyResponseMs;
    options.bodyTimeoutMs = m_timings.spotifyResponseMs;
    options.totalTimeoutMs = m_timings.spotifyResponseMs;
    options.maxBodyBytes = 8 * 1024 * 1024;
    options.headers.append({QByteArrayLiteral("app-platform"), QByteArrayLiteral("Browser")});
    const QUrl url = QueryBuilder::join(ChartEndpoints::spotifyCharts(), QByteArrayLiteral("/public/v0/charts"));

    const HttpResponse response = co_await client.get(url, options);
    if (response.status != 200) {
        throw HttpError(HttpError::Kind::Status, QStringLiteral("HTTP %1").arg(response.status), chartMessages().status,
                        url, response.status);
    }
    boost::json::value value = client.parseJson(response.body, url);
    // Valid JSON that is an array or a plain value is refused too, so it can't replace the cached
    // chart.
    if (!value.is_object())
        throw HttpError(HttpError::Kind::BadBody, QStringLiteral("Chart answer is not an object"), chartMessages().badBody, url);
    if (!closer.self)
        throw HttpError(HttpError::Kind::Network, QStringLiteral("Charts closed"), chartMessages().network, url);
    // Written after the status, parse and object checks, so a failed request leaves the previous
    // cache in place for the fallback.
    m_cache.write(ChartCache::spotifyGlobalName(), response.body);
    co_return std::move(value.get_object());
}

// Code and name are taken by value because the coroutine still needs them after its first wait,
// when the caller's strings may be gone. With the default limit, a 10-hour-old cache is refetched
// and still returned if that fails; a 40-hour-old one gives none.
QCoro::Task<std::optional<CountryChart>> ChartsService::fetchCountryChart(QString code, QString name, bool networkAllowed,
                                                                          qint64 maxAgeMs)
{
    QPointer<ChartsService> self(this);
    const QString file = ChartCache::countryName(code);
    std::optional<boost::json::object> feed;
    if (networkAllowed && m_cache.ageMs(file) > StaleAfterMs) {
        auto apple = SharedResult<std::optional<boost::json::object>>::start(requestAppleSongs(code), std::nullopt, m_clock,
                                                                            m_timings.appleFeedCapMs, this);
        const auto fromApple = co_await apple.wait();
        if (!self)
            co_return std::nullopt;
        feed = fromApple.value_or(std::nullopt);
        // iTunes is asked just when Apple gave no object at all. Its feed arrives already
        // converted, so the steps below handle one shape.
        if (!feed) {
            auto itunes = SharedResult<std::optional<boost::json::object>>::start(requestItunesSongs(code), std::nullopt,
                                                                                 m_clock, 0, this);
            const auto fromItunes = co_await itunes.wait();
            if (!self)
                co_return std::nullopt;
            feed = fromItunes.value_or(std::nullopt);
        }
        // Parsed before it is stored: a feed without a readable song must not overwrite a good
        // cache or make it look new. The chart then comes from the cache, and the file stays stale
        // for the next round.
        if (feed && ChartFeeds::parseAppleSongsFeed(*feed, code, name).isEmpty())
            feed.reset();
        if (feed)
            m_cache.write(file, QByteArray::fromStdString(boost::json::serialize(*feed)));
    }
    if (!feed)
        co_return countryFromCache(code, name, maxAgeMs);
    co_return countryFromFeed(*feed, code, name);
}

// The limit is exclusive: a file exactly maxAgeMs old gives none.
std::optional<CountryChart> ChartsService::countryFromCache(const QString &code, const QString &name, qint64 maxAgeMs) const
{
    const QString file = ChartCache::countryName(code);
    if (m_cache.ageMs(file) >= maxAgeMs)
        return std::nullopt;
    const std::optional<boost::json::object> feed = m_cache.read(file);
    return feed ? countryFromFeed(*feed, code, name) : std::nullopt;
}

// A feed without songs becomes none, so no empty country chart reaches the page.
std::optional<CountryChart> ChartsService::countryFromFeed(const boost::json::object &feed, const QString &code, const QString &name)
{
    QList<Track> songs = ChartFeeds::parseAppleSongsFeed(feed, code, name);
    if (songs.isEmpty())
        return std::nullopt;
    return CountryChart{code, name, std::move(songs)};
}

QCoro::Task<std::optional<boost::json::object>> ChartsService::requestAppleSongs(QString code)
{
    // For "us" the path is /api/v2/us/music/most-played/50/songs.json.
    const QUrl url = QueryBuilder::join(ChartEndpoints::appleRss(),
        QByteArrayLiteral("/api/v2/") + QueryBuilder::encodePathSegment(code) + QByteArrayLiteral("/music/most-played/50/songs.json"));
    auto request = m_webClient.getJson(url);
    boost::json::value body = co_await request;
    if (!body.is_object())
        co_return std::nullopt;
    co_return std::move(body.get_object());
}

// Converts the legacy answer before returning it, so the cache and the parser meet a single feed
// shape whichever source replied.
QCoro::Task<std::optional<boost::json::object>> ChartsService::requestItunesSongs(QString code)
{
    const QUrl url = QueryBuilder::join(ChartEndpoints::itunes(),
        QByteArrayLiteral("/") + QueryBuilder::encodePathSegment(code) + QByteArrayLiteral("/rss/topsongs/limit=50/json"));
    auto request = m_webClient.getJson(url);
    const boost::json::value body = co_await request;
    if (!body.is_object())
        co_return std::nullopt;
    co_return ChartFeeds::convertItunesSongsFeed(body.get_object());
}

// Sends no signal itself; during a load, the next `changed` from loadAll or rebuildFromCaches
// makes the new week known.
void ChartsService::setChartWeek(const QString &week)
{
    m_chartWeek = week;
}

// Merges the charts rank by rank without duplicates, puts unseen songs first and held-back ones
// last, then publishes charts and Mix. With rotate the top places are recorded as seen; without it
// the order on screen is kept and nothing is recorded.
void ChartsService::buildTrendingList(const QList<Track> &spotifySongs, const QList<std::optional<CountryChart>> &countries,
                                      const QList<Track> &audiusSongs, bool rotate)
{
    QList<CountryChart> charts;
    // The order of appending matters: at equal rank the earlier chart goes first, and its copy of
    // a shared song is the one kept.
    if (!spotifySongs.isEmpty())
        charts.append({QStringLiteral("spotify"), SpotifyChartName, spotifySongs});
    for (const std::optional<CountryChart> &country : countries) {
        if (country)
            charts.append(*country);
    }
    if (!audiusSongs.isEmpty())
        charts.append({QStringLiteral("community"), CommunityName, communityCopies(audiusSongs)});

    const qint64 now = m_clock.nowMs();
    boost::json::object seenMap;
    QHash<QString, qint64> seenAt;
    for (const auto &entry : readJsonFile(m_appFolder, seenFileName())) {
        const std::optional<qint64> at = seenTime(entry.value());
        // A song seen exactly 14 days ago counts as unseen again. Dropped entries aren't copied to
        // seenMap, so the next rotating build also removes them from the file.
        if (!at || *at <= now - SeenForMs)
            continue;
        seenMap[entry.key()] = *at;
        seenAt.insert(QString::fromUtf8(entry.key().data(), qsizetype(entry.key().size())), *at);
    }

    const TrackPredicate holdBack = m_exclusionFilter ? m_exclusionFilter() : TrackPredicate();

    QList<Track> interleaved;
    QList<QString> keys;
    QSet<QString> taken;
    qsizetype longest = 0;
    for (const CountryChart &chart : std::as_const(charts))
        longest = std::max(longest, chart.songs.size());
    // Takes the first song of each chart, then each second one, and so on. Charts [x, y] and [x,
    // z] give x, y, z: the second x is skipped, and shorter charts simply run out.
    for (qsizetype rank = 0; rank < longest; ++rank) {
        for (const CountryChart &chart : std::as_const(charts)) {
            if (rank >= chart.songs.size())
                continue;
            const Track &song = chart.songs.at(rank);
            const QString key = songKey(song);
            if (taken.contains(key))
                continue;
            taken.insert(key);
            interleaved.append(song);
            // Grows in step with interleaved, so one index finds both a song and its key. The
            // ordering steps below move just these indexes.
            keys.append(key);
        }
    }

    struct Placed {
        qsizetype index;
        qint64 seenAt;
    };
    QList<qsizetype> unseen;
    QList<Placed> seen;
    for (qsizetype i = 0; i < interleaved.size(); ++i) {
        const auto found = seenAt.constFind(keys.at(i));
        if (found == seenAt.cend())
            unseen.append(i);
        else
            seen.append({i, *found});
    }
    // Longest-unseen songs come first. Songs marked by the same build share one time, and the
    // stable sort keeps those in chart order.
    std::stable_sort(seen.begin(), seen.end(), [](const Placed &a, const Placed &b) { return a.seenAt < b.seenAt; });

    QList<qsizetype> order = unseen;
    for (const Placed &placed : std::as_const(seen))
        order.append(placed.index);
    if (holdBack) {
        QList<qsizetype> shown;
        QSet<qsizetype> heldBack;
        for (const qsizetype index : std::as_const(order)) {
            if (holdBack(interleaved.at(index)))
                heldBack.insert(index);
            else
                shown.append(index);
        }
        // Held-back songs are moved to the end, not removed. They return in chart order, whether
        // seen or not.
        for (qsizetype index = 0; index < interleaved.size(); ++index) {
            if (heldBack.contains(index))
                shown.append(index);
        }
        order = shown;
    }

    if (!rotate) {
        // The list on screen keeps its order; new songs join at its end.
        QHash<QString, qsizetype> byKey;
        for (const qsizetype index : std::as_const(order))
            byKey.insert(keys.at(index), index);
        QList<qsizetype> kept;
        QSet<qsizetype> placed;
        // With a, b, c on screen and d, c, a as the new order, the result is a, c, d: b has left
        // the charts, and d joins at the end. This also overrides the held-back placing for songs
        // already shown.
        for (const Track &previous : std::as_const(m_trending)) {
            const auto found = byKey.constFind(songKey(previous));
            if (found == byKey.cend() || placed.contains(*found))
                continue;
            kept.append(*found);
            placed.insert(*found);
        }
        for (const qsizetype index : std::as_const(order)) {
            if (!placed.contains(index))
                kept.append(index);
        }
        order = kept;
    }

    QList<Track> mix;
    mix.reserve(order.size());
    for (const qsizetype index : std::as_const(order))
        mix.append(interleaved.at(index));

    m_charts = charts;
    // Replaced just now, because the step above still needed the previous Mix.
    m_trending = mix;

    if (rotate) {
        // Marks the first 40 places, or fewer in a short Mix, with the time of this build. The
        // next rotating build then moves these songs behind the unseen ones.
        for (qsizetype i = 0; i < std::min<qsizetype>(SeenPlaces, order.size()); ++i)
            seenMap[keys.at(order.at(i)).toStdString()] = now;
        writeJsonFile(m_appFolder, seenFileName(), seenMap);
    }
}
