#pragma once

#include "core/appdata/app_data_folder.h"
#include "core/records/track.h"
#include "services/charts/chart_cache.h"
#include "services/charts/charts_service_interface.h"
#include "services/charts/charts_status.h"
#include "services/charts/charts_timings.h"
#include "services/charts/country_chart.h"
#include "core/async/shared_result.h"

#include <QList>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <boost/json/object.hpp>

#include <functional>
#include <memory>
#include <optional>

class AudiusClient;
class Clock;

// The data of the Trending page: Spotify's global Top 50, Apple's most-played songs of 24
// countries and the Audius weekly trending list ("Community"), merged into one rotating Mix.
// Every feed is cached in the "charts" folder, so the page fills from the caches at once and the
// network brings it up to date afterwards. A change notifier: `changed` follows every change.
class ChartsService : public ChartsServiceInterface
{
    Q_OBJECT
public:
    // Called once per Mix build; the predicate is true for songs to hold back.
    using TrackPredicate = std::function<bool(const Track &)>;
    using ExclusionFilter = std::function<TrackPredicate()>;

    static constexpr qint64 HourMs = 3600LL * 1000;
    static constexpr qint64 DayMs = 24 * HourMs;
    // A cache this old is fetched again when the network is allowed.
    static constexpr qint64 StaleAfterMs = 3 * HourMs;
    // The oldest cache the first pass and the rebuilds still show.
    static constexpr qint64 ShowableAgeMs = 7 * DayMs;
    static constexpr qint64 DefaultMaxAgeMs = 36 * HourMs;
    // How long a song stays "seen" in the Mix rotation.
    static constexpr qint64 SeenForMs = 14 * DayMs;
    // Songs of a rotated Mix that count as seen.
    static constexpr int SeenPlaces = 40;

    static QString loadErrorText();
    static QString seenFileName() { return QStringLiteral("trending_seen.json"); }

    ChartsService(AppDataFolder appFolder, AudiusClient &webClient, Clock &clock, ChartsTimings timings = {},
                  QObject *parent = nullptr);
    ~ChartsService() override;

    ChartsStatus status() const override { return m_status; }
    std::optional<QString> errorText() const override { return m_errorText; }
    QString chartWeek() const override { return m_chartWeek; }
    QList<CountryChart> charts() const override { return m_charts; }
    QList<Track> trending() const override { return m_trending; }
    std::optional<qint64> loadedAt() const { return m_loadedAt; }
    bool isLoadRunning() const { return m_runningLoad.isValid() && !m_runningLoad.isReady(); }
    const ChartsTimings &timings() const { return m_timings; }

    void setExclusionFilter(ExclusionFilter filter) { m_exclusionFilter = std::move(filter); }
    const ExclusionFilter &exclusionFilter() const { return m_exclusionFilter; }

    // Starts a load, or joins the running one; completes when its first pass is done. Without
    // force nothing happens while the last load is fresh and the Mix is not empty.
    QCoro::Task<void> refresh(bool force = false) override;
    // The load itself: a first pass from caches and quick answers, then a follow-up in the
    // background that nothing waits for.
    QCoro::Task<void> loadAll(bool force);

    // Spotify's global chart; empty on any failure.
    QCoro::Task<QList<Track>> fetchSpotifyGlobalChart(bool force);
    // One country's Apple chart, from the network when allowed and the cache is stale, else from a
    // cache younger than maxAge; none when neither gives a song. Never fails.
    QCoro::Task<std::optional<CountryChart>> fetchCountryChart(QString code, QString name, bool networkAllowed,
                                                               qint64 maxAgeMs = DefaultMaxAgeMs);
    // Sets charts and trending. `countries` holds one entry per country of the table, in its order.
    void buildTrendingList(const QList<Track> &spotifySongs, const QList<std::optional<CountryChart>> &countries,
                           const QList<Track> &audiusSongs, bool rotate = true);

private:
    struct PendingLoad;

    QCoro::Task<bool> runLoad(bool force);
    QCoro::Task<void> followUp(std::shared_ptr<PendingLoad> load);
    // Rebuilds from the caches only, without rotating, unless a newer load has started.
    void rebuildFromCaches(const PendingLoad &load, const QList<Track> &spotifySongs);
    QCoro::Task<std::optional<boost::json::object>> requestSpotifyChart();
    QCoro::Task<std::optional<boost::json::object>> requestAppleSongs(QString code);
    QCoro::Task<std::optional<boost::json::object>> requestItunesSongs(QString code);
    QList<std::optional<CountryChart>> countriesFromCaches();
    // The country from its cache when younger than maxAge; never touches the network.
    std::optional<CountryChart> countryFromCache(const QString &code, const QString &name, qint64 maxAgeMs) const;
    static std::optional<CountryChart> countryFromFeed(const boost::json::object &feed, const QString &code, const QString &name);
    void setChartWeek(const QString &week);

    AppDataFolder m_appFolder;
    AudiusClient &m_webClient;
    Clock &m_clock;
    ChartsTimings m_timings;
    ChartCache m_cache;

    ChartsStatus m_status = ChartsStatus::idle;
    std::optional<QString> m_errorText;
    QString m_chartWeek;
    QList<CountryChart> m_charts;
    QList<Track> m_trending;
    std::optional<qint64> m_loadedAt;
    SharedResult<bool> m_runningLoad;
    ExclusionFilter m_exclusionFilter;
    // Raised by every load: a follow-up of an older load leaves the lists of a newer one alone.
    quint64 m_generation = 0;
};
