// The Spotify library load against the local fake Web API: 10,000 saved songs (200 pages of 50),
// 50 playlists and 50 saved albums, read side by side as at sign-in. Five loads, each by a new
// client; the median load time and the process's resident memory after the loads are printed.
// The fake serves from the same process, so its JSON writing is part of the time.

#include "spotify/library/spotify_client.h"

#include "support/fakes/spotify/linked_spotify_rig.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include "bench_stats.h"

#include <cstdio>
#include <memory>
#include <vector>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    constexpr int Runs = 5;
    constexpr int SavedSongs = 10000;

    LinkedSpotifyRig rig;
    rig.api.setSavedTrackCount(SavedSongs);
    rig.api.generatePlaylists(50, 20);
    rig.api.setSavedAlbumCount(50);
    if (!rig.link()) {
        std::printf("spotify_library: the account did not link\n");
        return 1;
    }

    const qint64 baseKiB = BenchStats::residentKiB();
    std::vector<double> loadMs;
    int failures = 0;
    std::unique_ptr<SpotifyClient> client;
    for (int run = 0; run < Runs; ++run) {
        client.reset();
        QElapsedTimer timer;
        timer.start();
        client = std::make_unique<SpotifyClient>(*rig.account, rig.clock); // loads at once: the account is linked
        const bool done = LinkedSpotifyRig::waitUntil([&] { return client->status() != LibraryStatus::loading; }, 120000);
        loadMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (!done || client->status() != LibraryStatus::ready || client->likedTracks().size() != SavedSongs)
            ++failures;
    }
    const qint64 loadedKiB = BenchStats::residentKiB();

    std::printf("spotify_library: load of %d saved songs, %lld playlists, %lld albums from the fake, median of %d runs\n",
                SavedSongs, static_cast<long long>(client->playlists().size()),
                static_cast<long long>(client->savedAlbums().size()), Runs);
    std::printf("  load time:                 %.0f ms (%d requests of the saved songs)\n", BenchStats::median(loadMs),
                SavedSongs / 50);
    std::printf("  resident memory, linked:   %lld KiB\n", static_cast<long long>(baseKiB));
    std::printf("  resident memory, loaded:   %lld KiB (+%lld KiB)\n", static_cast<long long>(loadedKiB),
                static_cast<long long>(loadedKiB - baseKiB));
    if (failures)
        std::printf("  failed loads:              %d\n", failures);
    client.reset();
    LinkedSpotifyRig::waitUntil([] { return false; }, 50);
    return 0;
}
