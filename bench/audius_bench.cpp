// The shared web client against the local fake Audius API: 1,000 JSON GETs of a 50-track trending
// page, one after the other on a reused connection, and the time to read one page (UTF-8 check,
// JSON parse and 50 tracks). Five runs of each; the medians are printed.

#include "core/time/clock.h"
#include "services/audius/audius_client.h"

#include "support/fakes/audius/fake_audius.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <QCoroTask>

#include <boost/json/value.hpp>

#include <algorithm>
#include "bench_stats.h"

#include <cstdio>
#include <vector>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    constexpr int Runs = 5;
    constexpr int Requests = 1000;
    constexpr int PageTracks = 50;

    FakeAudius fake;
    const QByteArray page = fake.trackPage(PageTracks);
    fake.server().route("GET", QStringLiteral("/v1/tracks/trending"), FakeServer::Response::json(page));
    fake.exportEnvironment();
    AudiusClient client(Clock::system());

    for (int i = 0; i < 20; ++i)
        QCoro::waitFor(client.fetchAudiusTrending(PageTracks));

    std::vector<double> perSecond;
    int failures = 0;
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < Requests; ++i) {
            const QList<Track> tracks = QCoro::waitFor(client.fetchAudiusTrending(PageTracks));
            failures += tracks.size() == PageTracks ? 0 : 1;
        }
        perSecond.push_back(Requests * 1e9 / double(timer.nsecsElapsed()));
    }

    std::vector<double> parseMicros;
    const QUrl url = client.buildAudiusUrl(QStringLiteral("/tracks/trending"));
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        qsizetype kept = 0;
        for (int i = 0; i < Requests; ++i) {
            const boost::json::value value = client.http().parseJson(page, url);
            for (const auto &track : value.at("data").as_array())
                kept += AudiusClient::parseAudiusTrack(track.as_object()).id.size();
        }
        parseMicros.push_back(double(timer.nsecsElapsed()) / 1000.0 / Requests);
        if (kept == 0)
            ++failures;
    }

    std::printf("audius: %d JSON GETs of a %d-track page (%lld bytes), median of %d runs\n", Requests, PageTracks,
                static_cast<long long>(page.size()), Runs);
    std::printf("  requests per second: %.0f\n", BenchStats::median(perSecond));
    std::printf("  read time per page:  %.1f us (UTF-8 check, JSON parse, %d tracks)\n", BenchStats::median(parseMicros), PageTracks);
    if (failures)
        std::printf("  failed requests:     %d\n", failures);
    return 0;
}
