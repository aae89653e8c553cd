#include "support/fakes/spotify/playback_store_rig.h"

#include "app/startup/app_composition.h"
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

    AppOverrides overrides;
    overrides.player = std::move(newPlayer);
    overrides.spotifyAccount = std::move(newAccount);
    overrides.spotifyPlayback = std::move(newPlayback);
    overrides.spotifyClient = std::make_unique<FakeSpotifyClient>();
    overrides.recommendationEngine = [](const AppDataFolder &, ListenHistory &, MetadataService &) {
        return std::make_unique<FakeRecommendationEngine>();
    };
    overrides.accountSession = std::make_unique<FakeAccountSession>();
    overrides.librarySync = [](AccountSessionInterface &, LibrarySnapshot &) { return std::make_unique<FakeLibrarySync>(); };
    overrides.audiusReleases = std::make_unique<FakeAudiusReleases>();
    app = std::make_unique<AppComposition>(spotify.folder, storeSettings, spotify.clock, std::move(overrides));
    store = &app->store();
}

PlaybackStoreRig::~PlaybackStoreRig()
{
    store = nullptr;
    app.reset();
}
