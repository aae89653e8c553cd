// Start of the AppStore on a large library: settings.json read, the store built (likes.json with
// 5,000 songs, following.json), the full 400-listen history read on first use and the liked-song
// keys worked out once. Twenty runs; the medians are printed.

#include "bench_stats.h"
#include "bench_tracks.h"

#include "core/appdata/json_files.h"
#include "core/records/listen_event.h"
#include "app/startup/app_composition.h"
#include "app/store/app_store.h"
#include "app/store/app_settings.h"
#include "app/store/library_state.h"
#include "services/stats/listen_history.h"
#include "support/manual_clock.h"
#include "platform/protect/data_protector.h"
#include "services/audius/audius_client.h"
#include "spotify/auth/spotify_account.h"

#include "support/fakes/store/fake_store_services.h"
#include "support/temp_app_data.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <cstdio>
#include <vector>

namespace {

void writeLibrary(const AppDataFolder &folder)
{
    QList<Track> likes;
    for (int i = 0; i < 5000; ++i)
        likes.append(BenchTracks::sample(i));
    LibraryState::saveLikes(folder, likes);

    boost::json::array listens;
    for (int i = 0; i < ListenHistory::MaxEvents; ++i) {
        ListenEvent event{BenchTracks::sample(i * 7), QDateTime::fromMSecsSinceEpoch(1'767'000'000'000 + qint64(i) * 240'000), 150'000, i % 4 != 0};
        listens.push_back(event.toJson());
    }
    writeJsonFile(folder, ListenHistory::FileName, boost::json::object{{"listens", std::move(listens)}});

    AppSettings settings;
    for (int i = 0; i < 200; ++i)
        settings.hiddenSongs.insert(QStringLiteral("hidden song %1|artist").arg(i));
    for (int i = 0; i < 40; ++i) {
        settings.pinned.append(QStringLiteral("playlist-%1").arg(i));
        settings.folders.move(QStringLiteral("playlist-%1").arg(i), QStringLiteral("Folder %1").arg(i % 8));
    }
    settings.recentSearches = {"calm", "late night", "lofi", "cello"};
    writeJsonFile(folder, AppSettings::FileName, settings.toJson());

    boost::json::array artists;
    for (int i = 0; i < 60; ++i)
        artists.push_back(FollowedArtist{QStringLiteral("artist-%1").arg(i), QStringLiteral("Artist %1").arg(i), QString(), QStringLiteral("audius")}.toJson());
    writeJsonFile(folder, QStringLiteral("following.json"),
                  boost::json::object{{"artists", std::move(artists)}, {"feed", boost::json::array{}}, {"feedAt", nullptr}, {"seen", boost::json::array{}}});
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    TempAppData appData;
    QDir().mkpath(appData.appFolder());
    const AppDataFolder folder(appData.appFolder(), std::make_shared<DataProtector>(std::vector<QByteArray>{QByteArray(DataProtector::KeySize, 'b')}));
    writeLibrary(folder);
    ManualClock clock;

    constexpr int Runs = 20;
    std::vector<double> settingsMs, storeMs, keysMs, totalMs;
    qsizetype liked = 0;
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer total;
        total.start();
        QElapsedTimer step;
        step.start();
        const boost::json::object settings = readJsonFile(folder, AppSettings::FileName);
        settingsMs.push_back(step.nsecsElapsed() / 1e6);

        step.restart();
        AppOverrides overrides;
        overrides.player = std::make_unique<FakePlayer>();
        overrides.quality = std::make_unique<FakeQualityModel>();
        AppComposition composition(folder, settings, clock, std::move(overrides));
        storeMs.push_back(step.nsecsElapsed() / 1e6);

        step.restart();
        liked = composition.store().library().likedKeys().size();
        keysMs.push_back(step.nsecsElapsed() / 1e6);
        totalMs.push_back(total.nsecsElapsed() / 1e6);
    }

    std::printf("store start, 5,000 liked songs, 400 listens, 60 followed artists (%d runs, medians)\n", Runs);
    std::printf("  settings.json read      %8.2f ms\n", BenchStats::median(settingsMs));
    std::printf("  app composed (likes,    %8.2f ms\n", BenchStats::median(storeMs));
    std::printf("    history, services)\n");
    std::printf("  liked keys (%lld)      %8.2f ms\n", qlonglong(liked), BenchStats::median(keysMs));
    std::printf("  total                   %8.2f ms\n", BenchStats::median(totalMs));
    return 0;
}
