// A full "Made for you" rebuild through the store's own sources against the local fakes (Deezer,
// MusicBrainz, ListenBrainz, iTunes, Audius and, when linked, the Spotify Web API): 400 listens
// and 2,000 liked songs, with Spotify linked and not linked. Each run starts a new store on fresh
// files, so no similar-artist list is cached. Prints the median time of a rebuild, the requests
// it made per service and the size of the mix. The time includes the 1.1 s spacing of MusicBrainz
// lookups, which the real service asks for.

#include "bench_stats.h"

#include "core/appdata/json_files.h"
#include "core/records/listen_event.h"
#include "app/startup/app_composition.h"
#include "app/store/app_store.h"
#include "app/store/library_state.h"
#include "services/stats/listen_history.h"
#include "services/audius/audius_client.h"
#include "core/net/quoted_query_term.h"
#include "services/recommendations/recommendation_engine.h"
#include "spotify/auth/spotify_account.h"
#include "spotify/library/spotify_client.h"

#include "support/fakes/audius/fake_audius.h"
#include "support/fakes/metadata_fakes.h"
#include "support/fakes/spotify/linked_spotify_rig.h"
#include "support/fakes/store/fake_store_services.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>

#include <cstdio>
#include <map>
#include <vector>

namespace {

// An artist that writeLibrary puts into the history and fillSpotifySearch makes findable. An empty
// userId leaves the track without an artist id, so such an artist is known by name alone.
struct Listened {
    QString name;
    QString userId;
    QString genre;
};

// The fake catalogue's Audius users, and artists the metadata fakes know.
const QList<Listened> Artists{
    {QStringLiteral("Lumen Tide"), QStringLiteral("nV3kq"), QStringLiteral("Electronic")},
    {QStringLiteral("Marrow & Moss"), QStringLiteral("x7Pq2"), QStringLiteral("Folk")},
    {QStringLiteral("Aarav Mehta"), QStringLiteral("Rb9Lw"), QStringLiteral("Lo-Fi")},
    {QStringLiteral("空の音"), QStringLiteral("Kd4Zs"), QStringLiteral("Ambient")},
    {QStringLiteral("Glass Harbour"), QString(), QStringLiteral("Electronic")},
    {QStringLiteral("Coastline Echo"), QString(), QStringLiteral("Ambient")},
    {QStringLiteral("Northern Drift"), QString(), QStringLiteral("Electronic")},
};

// Turns the wait into a task that QCoro::waitFor can run. The handle is taken by value so that it
// lives in the coroutine's frame until the wait is over.
QCoro::Task<bool> settled(RecommendationEngine::Rebuild rebuild)
{
    co_return co_await rebuild->wait();
}

// Fills the folder with the history and the likes; it has to run before the AppComposition is
// built on that folder.
void writeLibrary(const AppDataFolder &folder)
{
    // Read once, so that the listens lie exactly six hours apart, the last one six hours before
    // this moment.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    boost::json::array listens;
    for (int i = 0; i < ListenHistory::MaxEvents; ++i) {
        // Squares modulo the seven artists run 0, 1, 4, 2, 2, 4, 1 and repeat, which makes the
        // history uneven: entry 0 gets one listen in seven, entries 1, 2 and 4 get two each, and
        // entries 3, 5 and 6 get none.
        const Listened &artist = Artists.at((i * i) % Artists.size());
        Track track;
        track.id = QStringLiteral("listen-%1").arg(i % 150);
        track.title = QStringLiteral("Evening song %1").arg(i % 150);
        track.artist = artist.name;
        track.artistId = artist.userId;
        track.genre = artist.genre;
        track.duration = 200;
        // Spread over the last 30 days, most recent last.
        const qint64 at = now - qint64(ListenHistory::MaxEvents - i) * 6 * 3600 * 1000;
        // Every fifth listen breaks off after 12 s; the others last 180 of the 200 s and count as
        // played to the end.
        ListenEvent event{track, QDateTime::fromMSecsSinceEpoch(at), i % 5 == 0 ? 12'000 : 180'000, i % 5 != 0};
        listens.push_back(event.toJson());
    }
    writeJsonFile(folder, ListenHistory::FileName, boost::json::object{{"listens", std::move(listens)}});

    QList<Track> likes;
    // 300 is even, so an artist's likes share one source: songs 1, 301 and 601 are all by artist 1
    // and from Spotify, while even-numbered artists are on Audius.
    for (int i = 0; i < 2000; ++i) {
        Track track;
        track.id = QStringLiteral("like-%1").arg(i);
        track.title = QStringLiteral("Liked song %1").arg(i);
        track.artist = QStringLiteral("Liked artist %1").arg(i % 300);
        track.source = i % 2 ? QStringLiteral("spotify") : QStringLiteral("audius");
        likes.append(track);
    }
    LibraryState::saveLikes(folder, likes);
}

// What "artist:<name>" finds on the fake Web API: ten songs by the name.
void fillSpotifySearch(FakeSpotifyWebApi &api)
{
    QStringList names;
    for (const Listened &artist : Artists)
        names.append(artist.name);
    // These three are not in the history; with them the search answers for ten names.
    names << QStringLiteral("Kettle Smoke") << QStringLiteral("Pale Orchard") << QStringLiteral("Ravi Sen");
    // Runs on across the names, so no two songs share an id: the second name's songs get 10 to 19,
    // padded with zeros to 22 digits.
    int id = 0;
    for (const QString &name : names) {
        boost::json::array items;
        for (int i = 0; i < 10; ++i)
            items.push_back(FakeSpotifyWebApi::catalogueTrack(QStringLiteral("sp%1").arg(id++, 22, 10, QLatin1Char('0')),
                                                              QStringLiteral("%1 track %2").arg(name).arg(i), {name}));
        // Filed under the quoted term, not the bare name, so the spelling here has to agree with
        // the query the app sends.
        api.setSearchResults(QStringLiteral("track"), quotedQueryTerm(QStringLiteral("artist"), name), items);
    }
}

// The figures of one case, linked or not. A finished run adds one value to each list; a run whose
// link failed adds none.
struct Counts {
    std::map<std::string, std::vector<double>> requests;
    std::vector<double> ms;
    std::vector<double> mixSize;
};

// The rig, with its folder and Web API, is new for each call, while the metadata and Audius fakes
// are shared by all runs and must have their request counts reset.
void runOnce(bool linked, MetadataFakes &metadata, FakeAudius &audius, Counts &counts)
{
    // Declared before the app, so it is destroyed after it: the app works on the rig's folder
    // until its own end.
    LinkedSpotifyRig rig;
    fillSpotifySearch(rig.api);
    if (linked && !rig.link()) {
        std::printf("  the Spotify link did not come up\n");
        return;
    }
    writeLibrary(rig.folder);
    // Cleared just before the app is built. Otherwise the counts would carry over from the run
    // before, and requests made while linking would be added to the rebuild's.
    for (FakeServer *server : {&metadata.deezer.server(), &metadata.musicBrainz.server(), &metadata.listenBrainz.server(),
                               &metadata.itunes.server(), &audius.server()})
        server->clearRequests();
    rig.api.clearRequests();

    AppOverrides overrides;
    overrides.player = std::make_unique<FakePlayer>();
    overrides.quality = std::make_unique<FakeQualityModel>();
    // Moves the account out of the rig, linked or not, so the rig's own pointer must not be used
    // after this.
    overrides.spotifyAccount = std::move(rig.account);
    AppComposition app(rig.folder, readJsonFile(rig.folder, AppSettings::FileName), Clock::system(), std::move(overrides));
    RecommendationEngine *engine = app.realRecommendations();

    // Started once the app is built, so the time leaves out its startup, whereas requests made
    // during startup are in the counts.
    QElapsedTimer timer;
    timer.start();
    // Blocks here while the event loop keeps running, which the local servers and the network
    // replies need. The mix and the counts are read only after this returns.
    QCoro::waitFor(settled(engine->refresh(true)));
    counts.ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    counts.mixSize.push_back(double(engine->mix().size()));
    counts.requests["Deezer"].push_back(metadata.deezer.server().requestCount());
    counts.requests["MusicBrainz"].push_back(metadata.musicBrainz.server().requestCount());
    counts.requests["ListenBrainz"].push_back(metadata.listenBrainz.server().requestCount());
    counts.requests["iTunes"].push_back(metadata.itunes.server().requestCount());
    counts.requests["Audius"].push_back(audius.server().requestCount());
    // Counts the search path alone; other Web API requests enter neither this figure nor the
    // printed total.
    counts.requests["Spotify Web API (search)"].push_back(rig.api.requestCount(QStringLiteral("/v1/search")));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    MetadataFakes metadata;
    FakeAudius audius;
    // Comes before the first runOnce, so that the environment is in place when an app is built.
    audius.exportEnvironment();
    constexpr int Runs = 5;

    for (const bool linked : {true, false}) {
        // New for each case, so the linked and unlinked medians don't mix.
        Counts counts;
        for (int run = 0; run < Runs; ++run)
            runOnce(linked, metadata, audius, counts);
        // Adds up the medians of the services, so it can differ from the number of requests in any
        // single run.
        double total = 0;
        std::printf("mix rebuild, 400 listens, 2,000 liked songs, Spotify %s (median of %d runs)\n",
                    linked ? "linked" : "not linked", Runs);
        std::printf("  rebuild time      %9.1f ms\n", BenchStats::median(counts.ms));
        std::printf("  songs in the mix  %9.0f\n", BenchStats::median(counts.mixSize));
        for (const auto &[service, values] : counts.requests) {
            const double median = BenchStats::median(values);
            total += median;
            std::printf("  requests, %-26s %5.0f\n", service.c_str(), median);
        }
        std::printf("  requests, all                        %5.0f\n", total);
    }
    return 0;
}
