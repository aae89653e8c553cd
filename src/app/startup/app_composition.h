#pragma once

#include "account/security/sign_out_everywhere.h"
#include "app/store/app_store.h"
#include "core/net/account_server_settings.h"
#include "core/appdata/app_data_folder.h"
#include "core/time/clock.h"
#include "updater/install/install_exit_hooks.h"

#include <boost/json/object.hpp>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class AccountSession;
class ArtistReleaseFetcher;
class AudiusReleaseSource;
class ChartsService;
class FreshDropsLoader;
class LibrarySync;
class LyricsService;
class PlayableTrackResolver;
class Player;
class QualityModel;
class RecommendationEngine;
class SecurityState;
class SongCache;
class SpotifyAccount;
class UpdateService;
class WebPlayerPrestart;

// What a test puts in place of the app's own services. Every slot left empty is filled as the
// running app fills it.
struct AppOverrides {
    AppOverrides();
    AppOverrides(AppOverrides &&) noexcept;
    AppOverrides &operator=(AppOverrides &&) noexcept;
    ~AppOverrides();

    std::unique_ptr<AudiusClient> audius;
    std::unique_ptr<PlayerInterface> player;
    std::unique_ptr<QualityModelInterface> quality;
    std::unique_ptr<SpotifyAccount> spotifyAccount;
    // With a player of its own, the test attaches its playback to it.
    std::unique_ptr<SpotifyPlayback> spotifyPlayback;
    std::unique_ptr<SpotifyClientInterface> spotifyClient;
    std::function<std::unique_ptr<RecommendationEngineInterface>(const AppDataFolder &, ListenHistory &, MetadataService &)>
        recommendationEngine;
    // The lookups of the mix, the feeds and song radio.
    std::function<RecommendationSources()> recommendationSources;
    // The account server the real session talks to (the environment's by default).
    std::optional<AccountServerSettings> accountServer;
    // A session of its own comes with its library sync (none when this is empty).
    std::unique_ptr<AccountSessionInterface> accountSession;
    std::function<std::unique_ptr<LibrarySyncInterface>(AccountSessionInterface &, LibrarySnapshot &)> librarySync;
    std::unique_ptr<AudiusReleaseSource> audiusReleases;
    // The sound outputs and Bluetooth devices (the desktop's sound server and the system bus's BlueZ).
    std::unique_ptr<AudioOutputsInterface> audioOutputs;
};

// The one place the app is put together: every service and every part of the store is made here
// once, in the order they need each other, wired, and kept until the composition is destroyed
// (in the reverse order). Start-up, the screen tests and the store's tests all build the app
// through it.
class AppComposition : public InstallExitHooks
{
public:
    static inline const QByteArray UserAgent = QByteArrayLiteral("Tallowen/0.2 (Qt Quick)");
    // The mix staleness check and the release feed's refresh wait this long after the start.
    static constexpr qint64 StartChecksDelayMs = 8000;

    AppComposition(const AppDataFolder &folder, const boost::json::object &settings, Clock &clock,
                   AppOverrides overrides = {});
    ~AppComposition() override;

    // The running app's start: opens the app data folder (throws AppDataError when it cannot be
    // made) with the keys `protection` finds, composes the app on its settings, then starts what
    // runs in the background: the stored account session, the updater's timers, the song cache's
    // clean-up and the stored Spotify sign-in.
    static QCoro::Task<std::unique_ptr<AppComposition>> bootstrap(Clock &clock = Clock::system(),
                                                                  DataProtector::Options protection = DataProtector::defaultOptions());
    void startBackgroundWork();

    AppStore &store() const { return *m_store; }
    WebPlayerPrestart *webPlayerPrestart() const { return m_prestart.get(); }
    // The real Player and performance mode, when the composition made them (tests may bring their own).
    Player *realPlayer() const { return m_realPlayer; }
    QualityModel *realQuality() const { return m_realQuality; }
    AccountSession *realSession() const { return m_realSession; }
    LibrarySync *realLibrarySync() const { return m_realLibrarySync; }
    RecommendationEngine *realRecommendations() const { return m_realRecommendations; }
    // The concrete services behind the store's interfaces, for what only the composition wires.
    ChartsService &charts() const { return *m_charts; }
    LyricsService &lyrics() const { return *m_lyrics; }

    // InstallExitHooks: what must be done before the updater ends the app.
    void flushPendingSaves() override;
    void endChildProcesses() override;

private:
    void composeServices(const AppDataFolder &folder, const AppSettings &stored, AppOverrides &overrides);
    void composeStore(const AppDataFolder &folder, const AppSettings &stored, AppOverrides &overrides);
    SignOutEverywhere::Parts signOutParts();
    void wire();

    Clock &m_clock;
    AppDataFolder m_folder;
    AccountSession *m_realSession = nullptr;
    LibrarySync *m_realLibrarySync = nullptr;
    Player *m_realPlayer = nullptr;
    QualityModel *m_realQuality = nullptr;
    RecommendationEngine *m_realRecommendations = nullptr;
    SongCache *m_songCache = nullptr;

    // Owned, in the order they are made.
    std::unique_ptr<AudiusClient> m_audius;
    std::unique_ptr<PlayerInterface> m_player;
    std::unique_ptr<SpotifyAccount> m_spotifyAccount;
    std::unique_ptr<SpotifyPlayback> m_spotifyPlayback;
    std::unique_ptr<QualityModelInterface> m_quality;
    std::unique_ptr<SecurityState> m_security;
    std::unique_ptr<SettingsStore> m_settings;
    std::unique_ptr<LibraryStore> m_library;
    std::unique_ptr<ListenHistory> m_history;
    std::unique_ptr<MetadataService> m_metadata;
    std::unique_ptr<SpotifyClientInterface> m_spotifyClient;
    std::unique_ptr<AudiusReleaseSource> m_audiusReleases;
    std::unique_ptr<ArtistReleaseFetcher> m_releaseFetcher;
    std::unique_ptr<FollowingStore> m_following;
    std::unique_ptr<RecommendationEngineInterface> m_recommendations;
    std::unique_ptr<ChartsService> m_charts;
    std::unique_ptr<FreshDropsLoader> m_freshDrops;
    std::unique_ptr<LyricsService> m_lyrics;
    std::unique_ptr<UpdateService> m_updates;
    std::unique_ptr<AudioOutputsInterface> m_audioOutputs;
    std::unique_ptr<AccountSessionInterface> m_accountSession;
    std::unique_ptr<LibrarySnapshot> m_snapshot;
    std::unique_ptr<LibrarySyncInterface> m_librarySync;
    std::unique_ptr<PlayableTrackResolver> m_resolver;
    std::unique_ptr<NavigationStore> m_navigation;
    std::unique_ptr<AppGates> m_gates;
    std::unique_ptr<ListeningRecorder> m_listening;
    std::unique_ptr<Discovery> m_discovery;
    std::unique_ptr<AppStore> m_store;
    std::unique_ptr<WebPlayerPrestart> m_prestart;
    std::unique_ptr<SignOutEverywhere> m_signOutEverywhere;
    std::unique_ptr<QObject> m_wiring; // the context of the wiring's connections
    QString m_lyricsRequestedFor; // the id of the song whose lyrics were last asked for
    bool m_mixStarted = false;
    bool m_wasSignedIn = false;
};
