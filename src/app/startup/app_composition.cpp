#include "app/startup/app_composition.h"

#include "account/security/security_state.h"
#include "account/security/sign_out_everywhere.h"
#include "account/session/account_session.h"
#include "account/sync/library_sync.h"
#include "app/performance/auto_quality.h"
#include "app/performance/quality_model.h"
#include "app/startup/web_player_prestart.h"
#include "app/store/artist_release_fetcher.h"
#include "app/store/audius_client_releases.h"
#include "app/store/library_snapshot.h"
#include "core/appdata/json_files.h"
#include "core/errors/error_hooks.h"
#include "core/records/song_keys.h"
#include "player/cache/song_cache.h"
#include "player/engine/switching_audio_engine.h"
#include "platform/audio/audio_outputs.h"
#include "player/player.h"
#include "services/audius/audius_client.h"
#include "services/charts/charts_service.h"
#include "services/charts/fresh_drops_loader.h"
#include "services/charts/playable_track_resolver.h"
#include "services/lyrics/lyrics_service.h"
#include "services/metadata/metadata_service.h"
#include "services/recommendations/recommendation_engine.h"
#include "services/recommendations/song_radio.h"
#include "services/stats/listen_history.h"
#include "services/taste/taste_model.h"
#include "spotify/auth/spotify_account.h"
#include "spotify/library/spotify_client.h"
#include "spotify/playback/spotify_playback.h"
#include "updater/update_service.h"

AppOverrides::AppOverrides() = default;
AppOverrides::AppOverrides(AppOverrides &&) noexcept = default;
AppOverrides &AppOverrides::operator=(AppOverrides &&) noexcept = default;
AppOverrides::~AppOverrides() = default;

AppComposition::AppComposition(const AppDataFolder &folder, const boost::json::object &settings, Clock &clock,
                               AppOverrides overrides)
    : m_clock(clock)
    , m_folder(folder)
    , m_wiring(std::make_unique<QObject>())
{
    const AppSettings stored = AppSettings::fromJson(settings);
    composeServices(folder, stored, overrides);
    composeStore(folder, stored, overrides);
    wire();
}

AppComposition::~AppComposition()
{
    // The wiring's connections go first, so nothing reaches a half-destroyed app.
    m_wiring.reset();
    m_prestart.reset();
    m_store.reset();
    m_signOutEverywhere.reset();
    m_discovery.reset();
    m_listening.reset();
    m_gates.reset();
    m_navigation.reset();
    m_resolver.reset();
    m_librarySync.reset();
    m_snapshot.reset();
    m_accountSession.reset();
    m_audioOutputs.reset();
    m_updates.reset();
    m_lyrics.reset();
    m_freshDrops.reset();
    m_charts.reset();
    m_recommendations.reset();
    m_following.reset();
    m_releaseFetcher.reset();
    m_audiusReleases.reset();
    m_spotifyClient.reset();
    m_metadata.reset();
    m_history.reset();
    m_library.reset();
    m_settings.reset();
    m_security.reset();
    m_quality.reset();
    // The playback asks the account for tokens until it is gone; the Player holds the playback.
    m_player.reset();
    m_spotifyPlayback.reset();
    m_spotifyAccount.reset();
    m_audius.reset();
}

QCoro::Task<std::unique_ptr<AppComposition>> AppComposition::bootstrap(Clock &clock, DataProtector::Options protection)
{
    const AppDataFolder folder = co_await openAppDataFolder(std::move(protection));
    // A missing or unreadable file gives an empty map: every setting takes its default.
    const boost::json::object settings = readJsonFile(folder, AppSettings::FileName);
    auto app = std::make_unique<AppComposition>(folder, settings, clock);
    app->startBackgroundWork();
    co_return app;
}

void AppComposition::composeServices(const AppDataFolder &folder, const AppSettings &stored, AppOverrides &overrides)
{
    m_audius = std::move(overrides.audius);
    if (!m_audius) {
        m_audius = std::make_unique<AudiusClient>(m_clock);
        m_audius->http().setUserAgent(UserAgent);
    }

    m_spotifyAccount = std::move(overrides.spotifyAccount);
    if (!m_spotifyAccount)
        m_spotifyAccount = std::make_unique<SpotifyAccount>(folder.protectedFile(SpotifyAccount::tokenFileName()),
                                                            SpotifySettings::fromEnvironment(), m_clock);
    // Spotify songs play through the one playback, in the hidden web player or on a Connect device.
    m_spotifyPlayback = std::move(overrides.spotifyPlayback);
    if (!m_spotifyPlayback)
        m_spotifyPlayback = SpotifyPlayback::create(*m_spotifyAccount, folder, m_clock);

    m_player = std::move(overrides.player);
    if (!m_player) {
        // Audius songs download into the song cache and sound through the desktop's sound server,
        // on its default output or the one the user chose.
        const AudiusClient *audius = m_audius.get();
        auto cache = std::make_unique<SongCache>(m_clock, [audius](const QString &trackId) {
            return audius->audiusStreamUrl(trackId);
        });
        m_songCache = cache.get();
        auto player = std::make_unique<Player>(m_clock, std::make_unique<SwitchingAudioEngine>(m_clock), std::move(cache),
                                               stored.volume, stored.volumeUnmuted);
        player->attachSpotifyPlayback(m_spotifyPlayback.get());
        m_realPlayer = player.get();
        m_player = std::move(player);
    }

    m_quality = std::move(overrides.quality);
    if (!m_quality) {
        // A stored name that is none of the modes counts as none: the machine's own choice.
        const std::optional<Quality> storedMode = stored.quality ? qualityNamed(*stored.quality) : std::nullopt;
        auto quality = std::make_unique<QualityModel>(storedMode ? *storedMode : autoQuality(), stored.qualityPromptAnswered, m_clock);
        quality->setAutoChosen(!storedMode);
        m_realQuality = quality.get();
        m_quality = std::move(quality);
    }

    m_security = std::make_unique<SecurityState>(folder, m_clock);
    m_history = std::make_unique<ListenHistory>(folder);
    m_metadata = std::make_unique<MetadataService>(folder, m_clock);

    m_spotifyClient = std::move(overrides.spotifyClient);
    if (!m_spotifyClient)
        m_spotifyClient = std::make_unique<SpotifyClient>(*m_spotifyAccount, m_clock);

    m_audiusReleases = std::move(overrides.audiusReleases);
    if (!m_audiusReleases)
        m_audiusReleases = std::make_unique<AudiusClientReleases>(*m_audius);
    m_releaseFetcher = std::make_unique<ArtistReleaseFetcher>([this] { return m_spotifyClient.get(); },
                                                              [this] { return m_audiusReleases.get(); });
    m_following = std::make_unique<FollowingStore>(
        folder, [this](FollowedArtist artist) { return m_releaseFetcher->fetch(std::move(artist)); }, m_clock);

    m_charts = std::make_unique<ChartsService>(folder, *m_audius, m_clock);
    m_freshDrops = std::make_unique<FreshDropsLoader>(folder, *m_audius, m_clock);
    m_lyrics = std::make_unique<LyricsService>(folder.file(QStringLiteral("lyrics")), m_clock);
    m_updates = std::make_unique<UpdateService>(UpdateService::settingsFor(folder, this), m_clock);
    m_audioOutputs = std::move(overrides.audioOutputs);
    if (!m_audioOutputs)
        m_audioOutputs = std::make_unique<AudioOutputs>();

    m_accountSession = std::move(overrides.accountSession);
    if (!m_accountSession) {
        // The real session belongs to the lock's guard: it is read under it and re-stamped
        // whenever the lock changes it.
        auto session = std::make_unique<AccountSession>(folder.protectedFile(AccountSession::sessionFileName()),
                                                        overrides.accountServer.value_or(AccountServerSettings::fromEnvironment()),
                                                        m_clock);
        SecurityState *security = m_security.get();
        session->setGuardGetter([security] { return security->guard(); });
        QObject::connect(security, &SecurityState::changed, session.get(),
                         [raw = session.get(), security] { raw->setGuard(security->guard()); });
        m_realSession = session.get();
        m_accountSession = std::move(session);
    }
    // The stored Spotify sign-in likewise.
    SecurityState *security = m_security.get();
    SpotifyAccount *spotify = m_spotifyAccount.get();
    spotify->setGuardGetter([security] { return security->guard(); });
    QObject::connect(security, &SecurityState::changed, spotify, [spotify, security] { spotify->stampGuard(security->guard()); });
}

void AppComposition::composeStore(const AppDataFolder &folder, const AppSettings &stored, AppOverrides &overrides)
{
    m_settings = std::make_unique<SettingsStore>(folder, stored, m_clock);
    m_library = std::make_unique<LibraryStore>(folder, *m_settings);
    // settings.json also keeps the Player's volume and autoplay switch and the performance mode.
    PlayerInterface *player = m_player.get();
    QualityModelInterface *quality = m_quality.get();
    m_settings->addContributor([player, quality](AppSettings &values) {
        values.volume = AppSettings::storedVolume(player->volume());
        if (const auto unmuted = player->unmutedVolume())
            values.volumeUnmuted = AppSettings::storedVolume(*unmuted);
        else
            values.volumeUnmuted.reset();
        values.autoplay = player->autoplay();
        values.quality = quality->modeName();
        values.qualityPromptAnswered = quality->promptAnswered();
    });
    // A change of the mode is written before anything else hears of it.
    QObject::connect(quality, &QualityModelInterface::changed, m_settings.get(), [settings = m_settings.get()] { settings->save(); });

    auto spotifyUsable = [spotify = m_spotifyAccount.get()] { return spotify->isConnected(); };
    RecommendationSources sources = overrides.recommendationSources
        ? overrides.recommendationSources()
        : Discovery::defaultSources(*m_metadata, *m_audius, *m_spotifyClient, spotifyUsable);
    if (overrides.recommendationEngine) {
        m_recommendations = overrides.recommendationEngine(folder, *m_history, *m_metadata);
    } else {
        LibraryStore *library = m_library.get();
        auto engine = std::make_unique<RecommendationEngine>(
            folder, *m_history, [library] { return library->allLikedTracks(); }, spotifyUsable,
            [library] { return library->hiddenSongKeys(); }, sources, m_clock);
        m_realRecommendations = engine.get();
        m_recommendations = std::move(engine);
    }

    m_snapshot = std::make_unique<LibrarySnapshot>(*m_library, *m_settings, *m_following);
    if (m_realSession) {
        LibrarySnapshot *snapshot = m_snapshot.get();
        auto sync = std::make_unique<LibrarySync>(
            *m_realSession, folder, [snapshot] { return snapshot->build(); },
            [snapshot](const boost::json::object &value) { snapshot->apply(value); }, m_clock);
        m_realLibrarySync = sync.get();
        m_librarySync = std::move(sync);
    } else if (overrides.librarySync) {
        m_librarySync = overrides.librarySync(*m_accountSession, *m_snapshot);
    }

    m_navigation = std::make_unique<NavigationStore>(AppNav::pageFromName(stored.startPage).value_or(AppPage::Explore),
                                                     [player] { return player->hasCurrentTrack(); });
    m_gates = std::make_unique<AppGates>(*m_settings, *m_security);
    m_listening = std::make_unique<ListeningRecorder>(*m_history, *m_library, m_recommendations.get());
    m_discovery = std::make_unique<Discovery>(std::move(sources), *m_history, *m_library, player, m_clock);

    AppStoreParts parts;
    parts.settings = m_settings.get();
    parts.library = m_library.get();
    parts.navigation = m_navigation.get();
    parts.gates = m_gates.get();
    parts.listening = m_listening.get();
    parts.discovery = m_discovery.get();
    parts.snapshot = m_snapshot.get();
    AppStoreServices services;
    services.audius = m_audius.get();
    services.player = player;
    services.quality = quality;
    services.spotifyAccount = m_spotifyAccount.get();
    services.spotifyPlayback = m_spotifyPlayback.get();
    services.spotifyClient = m_spotifyClient.get();
    services.lyrics = m_lyrics.get();
    services.history = m_history.get();
    services.metadata = m_metadata.get();
    services.recommendations = m_recommendations.get();
    services.updates = m_updates.get();
    services.accountSession = m_accountSession.get();
    services.librarySync = m_librarySync.get();
    services.following = m_following.get();
    services.charts = m_charts.get();
    services.freshDrops = m_freshDrops.get();
    services.security = m_security.get();
    services.audioOutputs = m_audioOutputs.get();
    m_signOutEverywhere = std::make_unique<SignOutEverywhere>(*m_security, folder, signOutParts());
    services.signOutEverywhere = m_signOutEverywhere.get();
    m_store = std::make_unique<AppStore>(folder, parts, services, m_clock);
    m_prestart = std::make_unique<WebPlayerPrestart>(*m_spotifyPlayback, *m_spotifyAccount, *m_gates, quality, m_clock);
}

SignOutEverywhere::Parts AppComposition::signOutParts()
{
    SignOutEverywhere::Parts parts;
    SpotifyAccount *spotify = m_spotifyAccount.get();
    PlayerInterface *player = m_player.get();
    SpotifyPlayback *playback = m_spotifyPlayback.get();
    parts.spotifyLinked = [spotify] { return spotify->isConnected(); };
    parts.pauseSpotifySong = [player] {
        const std::optional<Track> track = player->currentTrack();
        if (track && track->source == QLatin1String("spotify") && player->state() == PlayState::Playing)
            player->togglePlay();
    };
    parts.disconnectSpotify = [spotify] { spotify->disconnect(); };
    // A test's own session has no server to tell.
    parts.account = dynamic_cast<AccountSignOut *>(m_accountSession.get());
    parts.shutDownWebPlayer = [playback]() -> QCoro::Task<void> {
        if (playback->isBrowserRunning()) {
            QCoro::Task<void> closing = playback->shutdown();
            co_await std::move(closing);
        }
    };
    return parts;
}

void AppComposition::wire()
{
    QObject *context = m_wiring.get();
    PlayerInterface *player = m_player.get();
    SettingsStore *settings = m_settings.get();

    // Songs that cannot play as they are find a playable version; a Connect device gets the
    // Spotify match of a song of another source.
    if (m_realPlayer) {
        SpotifyClientInterface *library = m_spotifyClient.get();
        m_resolver = std::make_unique<PlayableTrackResolver>([library] { return library; }, m_audius.get());
        PlayableTrackResolver *resolver = m_resolver.get();
        m_realPlayer->setResolver([resolver](Track track) { return resolver->resolvePlayableTrack(std::move(track)); });
        m_realPlayer->setSpotifyMatch([resolver](Track track) { return resolver->spotifyMatchFor(std::move(track)); });
        // Autoplay's more songs are a 12-song radio of the song it passes; a radio started from a
        // song's menu joins the queue as auto-added songs.
        Discovery *discovery = m_discovery.get();
        m_realPlayer->setMoreSongs([discovery](Track track) { return discovery->generateSongRadio(std::move(track), SongRadio::AutoplayCount); });
        Player *real = m_realPlayer;
        m_discovery->setRadioAppender([real](const QList<Track> &tracks) { real->appendRadioTracks(tracks); });
    }

    QObject::connect(player, &PlayerInterface::volumeChanged, context, [settings] { settings->scheduleSave(); });
    player->setAutoplay(settings->values().autoplay);
    // The saved output, when the sound server still has it; otherwise the default output plays.
    if (settings->values().audioOutput)
        ErrorHooks::startDetached(player->selectOutputById(*settings->values().audioOutput));
    ListeningRecorder *listening = m_listening.get();
    player->setListenHandler([listening](const Track &track, qint64 ms, bool end, const QDateTime &at) {
        listening->recordListen(track, ms, end, at);
    });
    // The lyrics of every new song are looked up at once; the lookup fills the caches the
    // overlay reads.
    QObject::connect(player, &PlayerInterface::changed, context, [this, player] {
        const std::optional<Track> track = player->currentTrack();
        if (!track || track->id == m_lyricsRequestedFor)
            return;
        m_lyricsRequestedFor = track->id;
        m_lyrics->lyricsFor(*track);
    });

    // Trending holds back what was heard in the last three days and artists the user dislikes.
    ListenHistory *history = m_history.get();
    LibraryStore *library = m_library.get();
    Clock *clock = &m_clock;
    m_charts->setExclusionFilter([history, library, clock]() -> ChartsService::TrackPredicate {
        const QDateTime now = QDateTime::fromMSecsSinceEpoch(clock->nowMs());
        QSet<QString> recent = history->songsPlayedWithin(3, now);
        QSet<QString> disliked = dislikedArtists(artistAffinity(history->events(), {}, now, library->hiddenSongKeys()));
        return [recent = std::move(recent), disliked = std::move(disliked)](const Track &track) {
            return recent.contains(songKey(track)) || disliked.contains(primaryArtistKey(track.artist));
        };
    });

    // Every change of the library, here or in the followed artists, reaches the library sync.
    if (LibrarySyncInterface *sync = m_librarySync.get()) {
        QObject::connect(m_library.get(), &LibraryStore::changed, context, [sync] { sync->onLocalChange(); });
        QObject::connect(m_following.get(), &FollowingStore::changed, context, [sync] { sync->onLocalChange(); });
        AccountSessionInterface *session = m_accountSession.get();
        QObject::connect(session, &AccountSessionInterface::changed, context, [this, session, sync] {
            const bool signedIn = session->signedIn();
            if (signedIn && !m_wasSignedIn)
                sync->syncNow();
            m_wasSignedIn = signedIn;
        });
    }

    // The user's Spotify library: its saved songs count as likes, and the first time it is ready
    // with no mix yet, the mix is built.
    SpotifyClientInterface *client = m_spotifyClient.get();
    RecommendationEngineInterface *engine = m_recommendations.get();
    QObject::connect(client, &SpotifyClientInterface::changed, context, [this, client, library, engine] {
        library->setSpotifySavedTracks(client->savedTracks());
        if (!m_mixStarted && client->libraryReady() && engine && engine->mixEmpty() && !engine->building()) {
            m_mixStarted = true;
            engine->refreshMix();
        }
    });

    FollowingStore *following = m_following.get();
    m_clock.singleShot(StartChecksDelayMs, context, [engine, following] {
        if (engine && (engine->mixStale() || engine->mixEmpty()))
            engine->refreshMix();
        following->refreshFeed(false);
    });
}

void AppComposition::startBackgroundWork()
{
    if (m_realSession)
        m_realSession->restore();
    m_updates->start();
    if (m_songCache)
        m_songCache->schedulePrune();
    // The first frame does not wait for the token file.
    ErrorHooks::startDetached(m_spotifyAccount->loadStoredTokens());
}

void AppComposition::flushPendingSaves()
{
    m_settings->flushPendingSave();
}

void AppComposition::endChildProcesses()
{
    // The hidden web player would hold the old files while the install replaces them.
    m_spotifyPlayback->endBrowserNow();
}
