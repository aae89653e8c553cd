// The charts: Spotify's public chart and the countries' song feeds as the charts service asks
// for them and keeps them in its cache, the cache files read back at the next start, the Mix's
// record of the songs it showed (trending_seen.json), the readers on the input itself, and the
// Mix built from whatever they gave.

#include "answer_server.h"
#include "fuzz_checks.h"
#include "fuzz_flows.h"
#include "fuzz_process.h"

#include "services/audius/audius_client.h"
#include "services/charts/chart_cache.h"
#include "services/charts/chart_feeds.h"
#include "services/charts/charts_service.h"

#include <QDir>

namespace {

AudiusClient *webClient = nullptr;
FuzzFlows flows;

struct Run {
    AppDataFolder folder = FuzzProcess::freshDataFolder();
    ChartsService charts{folder, *webClient, FuzzProcess::clock()};

    void writeCache(const QString &name)
    {
        ChartCache(folder.path(), FuzzProcess::clock()).write(name, flows.answer());
    }
    void mix(const QList<Track> &spotify, const std::optional<CountryChart> &country)
    {
        QList<std::optional<CountryChart>> countries(ChartFeeds::countries().size());
        countries[0] = country;
        charts.buildTrendingList(spotify, countries, spotify);
    }
};

QList<Track> spotifyChart(Run &run, bool force)
{
    QList<Track> songs;
    FuzzProcess::settle([](Run &run, bool force, QList<Track> &songs) -> QCoro::Task<void> {
        songs = co_await run.charts.fetchSpotifyGlobalChart(force);
    }(run, force, songs));
    return songs;
}

std::optional<CountryChart> countryChart(Run &run, bool network)
{
    const ChartCountry &country = ChartFeeds::countries().front();
    std::optional<CountryChart> chart;
    FuzzProcess::settle([](Run &run, QString code, QString name, bool network, std::optional<CountryChart> &chart) -> QCoro::Task<void> {
        chart = co_await run.charts.fetchCountryChart(code, name, network, ChartsService::ShowableAgeMs);
    }(run, country.code, country.name, network, chart));
    return chart;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzProcess::start();
    FuzzProcess::answerServer();
    webClient = new AudiusClient(FuzzProcess::clock());
    flows.add("spotify chart", [] {
        Run run;
        const QList<Track> songs = spotifyChart(run, true);
        // The next start reads what the answer left in the cache.
        Run next;
        next.writeCache(ChartCache::spotifyGlobalName());
        next.mix(spotifyChart(next, false), std::nullopt);
        run.mix(songs, std::nullopt);
    });
    flows.add("country chart", [] {
        Run run;
        run.mix({}, countryChart(run, true));
    });
    flows.add("seen file", [] {
        // trending_seen.json, as the Mix's rotation reads it.
        Run run;
        FuzzProcess::writeFile(run.folder.file(ChartsService::seenFileName()), flows.answer());
        const ChartCountry &country = ChartFeeds::countries().front();
        Track song;
        song.id = QStringLiteral("chart:1");
        song.title = QStringLiteral("Harbour Lights");
        song.artist = QStringLiteral("Mira Sol");
        song.source = QStringLiteral("chart");
        run.mix({song}, CountryChart{country.code, country.name, {song}});
    });
    flows.add("country cache", [] {
        Run run;
        run.writeCache(ChartCache::countryName(ChartFeeds::countries().front().code));
        run.mix({}, countryChart(run, false));
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    flows.run(FuzzChecks::bytes(data, size), [](const boost::json::value &value) {
        if (!value.is_object())
            return;
        const boost::json::object &object = value.get_object();
        ChartFeeds::parseSpotifyChart(object, [](const QString &) {});
        ChartFeeds::parseAppleSongsFeed(object, QStringLiteral("in"), QStringLiteral("India"));
        ChartFeeds::parseAppleSongsFeed(ChartFeeds::convertItunesSongsFeed(object), QStringLiteral("us"), QStringLiteral("USA"));
    });
    return 0;
}
