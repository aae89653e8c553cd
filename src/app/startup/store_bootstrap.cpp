#include "app/startup/store_bootstrap.h"

#include "account/security/security_state.h"
#include "account/session/account_session.h"
#include "core/appdata/app_data_folder.h"
#include "core/appdata/json_files.h"
#include "app/performance/auto_quality.h"
#include "app/performance/quality_model.h"
#include "core/errors/error_hooks.h"
#include "app/store/app_store.h"
#include "player/player_interface.h"
#include "player/cache/song_cache.h"
#include "player/engine/switching_audio_engine.h"
#include "player/player.h"
#include "services/audius/audius_client.h"
#include "services/recommendations/song_radio.h"
#include "services/charts/playable_track_resolver.h"
#include "spotify/auth/spotify_account.h"
#include "spotify/library/spotify_client.h"
#include "spotify/playback/spotify_playback.h"
#include "updater/update_service.h"

QCoro::Task<std::unique_ptr<AppStore>> StoreBootstrap::bootstrapStore(Clock &clock)
{
    const AppDataFolder folder = co_await openAppDataFolder();
    // A missing or unreadable file gives an empty map: every setting takes its default.
    const boost::json::object settings = readJsonFile(folder, AppSettings::FileName);

    auto audius = std::make_unique<AudiusClient>(clock);
    audius->http().setUserAgent(UserAgent);

    // Audius songs download into the song cache and sound through the desktop's sound server, on
    // its default output or the one the user chose.
    const AudiusClient *audiusClient = audius.get();
    auto songCache = std::make_unique<SongCache>(clock, [audiusClient](const QString &trackId) {
        return audiusClient->audiusStreamUrl(trackId);
    });
    SongCache *cache = songCache.get();
    const AppSettings stored = AppSettings::fromJson(settings);
    auto player = std::make_unique<Player>(clock, std::make_unique<SwitchingAudioEngine>(clock), std::move(songCache),
                                           stored.volume, stored.volumeUnmuted);
    Player *playing = player.get();

    auto spotifyAccount = std::make_unique<SpotifyAccount>(folder.protectedFile(SpotifyAccount::tokenFileName()));
    SpotifyAccount *spotify = spotifyAccount.get();
    // Spotify songs play through the one playback, in the hidden web player or on a Connect device.
    std::unique_ptr<SpotifyPlayback> spotifyPlayback = SpotifyPlayback::create(*spotify, folder, clock);
    player->attachSpotifyPlayback(spotifyPlayback.get());

    // A stored name that is none of the modes counts as none: the machine's own choice.
    const std::optional<Quality> storedMode = stored.quality ? qualityNamed(*stored.quality) : std::nullopt;
    auto quality = std::make_unique<QualityModel>(storedMode ? *storedMode : autoQuality(), stored.qualityPromptAnswered, clock);
    quality->setAutoChosen(!storedMode);

    AppStoreServices services;
    services.spotifyClient = [&clock](SpotifyAccount *account) -> std::unique_ptr<SpotifyClientInterface> {
        return std::make_unique<SpotifyClient>(*account, clock);
    };

    auto store = std::make_unique<AppStore>(folder, std::move(audius), std::move(player),
                                            std::move(quality), std::move(spotifyAccount),
                                            settings, std::move(services), clock);
    store->setSpotifyPlayback(std::move(spotifyPlayback));

    // Songs that cannot play as they are find a playable version; a Connect device gets the
    // Spotify match of a song of another source.
    AppStore *app = store.get();
    auto resolver = std::make_shared<PlayableTrackResolver>(
        [app] { return qobject_cast<SpotifyClient *>(app->spotifyClient()); }, app->audiusClient());
    playing->setResolver([resolver](Track track) { return resolver->resolvePlayableTrack(std::move(track)); });
    playing->setSpotifyMatch([resolver](Track track) { return resolver->spotifyMatchFor(std::move(track)); });
    // Autoplay's more songs are a 12-song radio of the song it passes; a radio started from a
    // song's menu joins the queue as auto-added songs.
    playing->setMoreSongs([app](Track track) { return app->generateSongRadio(std::move(track), SongRadio::AutoplayCount); });
    app->setRadioAppender([playing](const QList<Track> &tracks) { playing->appendRadioTracks(tracks); });

    // The stored Spotify sign-in belongs to the lock's guard: it is read under it and re-stamped
    // whenever the lock changes it.
    SecurityState &security = store->securityState();
    spotify->setGuardGetter([&security] { return security.guard(); });
    QObject::connect(&security, &SecurityState::changed, spotify, [spotify, &security] { spotify->stampGuard(security.guard()); });
    // The account session likewise; it reads its file at once.
    if (auto *session = dynamic_cast<AccountSession *>(store->accountSession())) {
        session->setGuardGetter([&security] { return security.guard(); });
        QObject::connect(&security, &SecurityState::changed, session, [session, &security] { session->setGuard(security.guard()); });
        session->restore();
    }

    store->updateService().start();
    cache->schedulePrune();
    // The first frame does not wait for the token file.
    ErrorHooks::startDetached(spotify->loadStoredTokens());
    co_return store;
}
