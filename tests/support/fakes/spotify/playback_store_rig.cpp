#include "support/fakes/spotify/playback_store_rig.h"

#include "app/store/app_store.h"
#include "player/player.h"
#include "services/audius/audius_client.h"
#include "support/fakes/store/fake_store_services.h"
#include "support/playback/fake_audio_engine.h"
#include "support/playback/fake_song_files.h"

PlaybackStoreRig::PlaybackStoreRig(const SpotifyPlayback::BrowserMaker &makeBrowser, const WebPlayerSettings &settings,
                                   const boost::json::object &storeSettings)
{
    lyrics.exportEnvironment();
    auto fakeEngine = std::make_unique<FakeAudioEngine>(spotify.clock);
    engine = fakeEngine.get();
    auto newPlayer = std::make_unique<Player>(spotify.clock, std::move(fakeEngine), std::make_unique<FakeSongFiles>(), 0.8,
                                              std::nullopt);
    player = newPlayer.get();
    std::unique_ptr<SpotifyAccount> newAccount = std::move(spotify.account);
    account = newAccount.get();
    auto newPlayback = std::make_unique<SpotifyPlayback>(
        *account, spotify.appData.path(QStringLiteral("player.log")), makeBrowser, settings, spotify.clock);
    playback = newPlayback.get();
    player->attachSpotifyPlayback(playback);

    AppStoreServices services;
    services.spotifyClient = [](SpotifyAccount *) { return std::make_unique<FakeSpotifyClient>(); };
    services.recommendationEngine = [](const AppDataFolder &, ListenHistory &, MetadataService &) {
        return std::make_unique<FakeRecommendationEngine>();
    };
    services.accountSession = [](const AppDataFolder &) { return std::make_unique<FakeAccountSession>(); };
    services.librarySync = [](AccountSessionInterface *, const AppDataFolder &, AppStore &) {
        return std::make_unique<FakeLibrarySync>();
    };
    services.audiusReleases = [] { return std::make_unique<FakeAudiusReleases>(); };
    store = std::make_unique<AppStore>(spotify.folder, std::unique_ptr<AudiusClient>(), std::move(newPlayer), nullptr, std::move(newAccount),
                                       storeSettings, std::move(services), spotify.clock);
    store->setSpotifyPlayback(std::move(newPlayback));
}

PlaybackStoreRig::~PlaybackStoreRig()
{
    store.reset();
}
