#include "support/fakes/spotify/library_store_rig.h"

#include "app/startup/app_composition.h"
#include "app/store/app_store.h"
#include "services/audius/audius_client.h"
#include "spotify/library/spotify_client_interface.h"
#include "support/fakes/store/fake_store_services.h"

LibraryStoreRig::LibraryStoreRig()
{
    auto newPlayer = std::make_unique<FakePlayer>();
    player = newPlayer.get();
    std::unique_ptr<SpotifyAccount> newAccount = std::move(spotify.account);
    account = newAccount.get();

    AppOverrides overrides;
    overrides.player = std::move(newPlayer);
    overrides.spotifyAccount = std::move(newAccount);
    overrides.recommendationEngine = [](const AppDataFolder &, ListenHistory &, MetadataService &) {
        return std::make_unique<FakeRecommendationEngine>();
    };
    overrides.accountSession = std::make_unique<FakeAccountSession>();
    overrides.librarySync = [](AccountSessionInterface &, LibrarySnapshot &) { return std::make_unique<FakeLibrarySync>(); };
    overrides.audiusReleases = std::make_unique<FakeAudiusReleases>();
    // Its time-outs run on real time: it talks to real (loopback) servers.
    overrides.audius = std::make_unique<AudiusClient>(Clock::system());
    app = std::make_unique<AppComposition>(spotify.folder, boost::json::object(), spotify.clock, std::move(overrides));
    store = &app->store();
}

LibraryStoreRig::~LibraryStoreRig()
{
    store = nullptr;
    app.reset();
}

SpotifyClientInterface &LibraryStoreRig::library() const
{
    return *store->spotifyClient();
}

bool LibraryStoreRig::link(const QString &scope)
{
    if (!spotify.linkAccount(*account, scope))
        return false;
    return LinkedSpotifyRig::waitUntil([this] { return library().libraryReady() && !library().libraryLoading(); });
}
