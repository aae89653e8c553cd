#include "app/store/app_store.h"

#include "account/profile/profile_picture.h"
#include "account/security/security_state.h"
#include "account/session/account_session.h"
#include "account/sync/library_sync.h"
#include "core/records/feed_item.h"
#include "core/records/followed_artist.h"
#include "core/records/json_fields.h"
#include "core/records/song_keys.h"
#include "core/errors/error_hooks.h"
#include "app/store/artist_release_fetcher.h"
#include "app/store/audius_client_releases.h"
#include "app/store/following_store.h"
#include "services/stats/listen_history.h"
#include "app/store/record_variants.h"
#include "account/session/account_session_interface.h"
#include "app/store/audius_release_source.h"
#include "account/sync/library_sync_interface.h"
#include "player/player_interface.h"
#include "app/performance/quality_model_interface.h"
#include "services/recommendations/recommendation_engine_interface.h"
#include "spotify/library/spotify_client_interface.h"
#include "app/store/track_list_model.h"
#include "platform/audio/audio_devices.h"
#include "services/audius/audius_client.h"
#include "services/charts/charts_service.h"
#include "services/taste/taste_model.h"
#include "services/lyrics/lyrics_service.h"
#include "services/metadata/metadata_service.h"
#include "core/net/quoted_query_term.h"
#include "services/recommendations/genre_feed_page.h"
#include "services/recommendations/recommendation_engine.h"
#include "services/recommendations/seen_tracker.h"
#include "services/recommendations/song_radio.h"
#include "spotify/auth/spotify_account.h"
#include "spotify/library/spotify_client.h"
#include "spotify/playback/spotify_playback.h"
#include "updater/update_service.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>

namespace {

std::optional<QPointF> pointFrom(const QVariant &value)
{
    if (!value.isValid() || value.isNull() || !value.canConvert<QPointF>())
        return std::nullopt;
    return value.toPointF();
}

std::optional<QColor> colourFrom(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    const QColor colour = value.canConvert<QColor>() ? value.value<QColor>() : QColor::fromString(value.toString());
    if (!colour.isValid())
        return std::nullopt;
    return colour;
}

} // namespace

AppStore::AppStore(const AppDataFolder &folder, std::unique_ptr<AudiusClient> audius, std::unique_ptr<PlayerInterface> player,
                   std::unique_ptr<QualityModelInterface> quality, std::unique_ptr<SpotifyAccount> spotifyAccount,
                   const boost::json::object &settings, AppStoreServices services, Clock &clock, QObject *parent)
    : QObject(parent)
    , m_folder(folder)
    , m_clock(clock)
    , m_services(std::move(services))
    , m_audius(std::move(audius))
    , m_player(std::move(player))
    , m_quality(std::move(quality))
    , m_spotifyAccount(std::move(spotifyAccount))
    , m_likedModel(new TrackListModel(this))
    , m_foldersModel(new FolderListModel(this))
    , m_recentModel(new TrackListModel(this))
{
    // The folder list follows every change; it resets its view only when its rows changed.
    connect(this, &AppStore::changed, this, [this] { m_foldersModel->setFolders(m_library.folders(), m_library.openFolder()); });
    readSettings(settings);

    if (m_quality)
        connect(m_quality.get(), &QualityModelInterface::changed, this, &AppStore::saveAndNotify);
    wirePlayer();
    m_lyrics = std::make_unique<LyricsService>(m_folder.file(QStringLiteral("lyrics")), m_clock);
    if (m_player)
        connect(m_player.get(), &PlayerInterface::changed, this, &AppStore::prefetchLyrics);

    m_clock.singleShot(StartChecksDelayMs, this, [this] { runStartChecks(); });

    m_releaseFetcher = std::make_unique<ArtistReleaseFetcher>(
        [this]() -> SpotifyReleaseSource * { return spotifyClient(); },
        [this]() -> AudiusReleaseSource * {
            if (!m_audiusReleasesMade) {
                m_audiusReleasesMade = true;
                if (m_services.audiusReleases)
                    m_audiusReleases = m_services.audiusReleases();
                else if (m_audius)
                    m_audiusReleases = std::make_unique<AudiusClientReleases>(*m_audius);
            }
            return m_audiusReleases.get();
        });

    // Every change of the library, here or in the followed artists, reaches the library sync.
    if (LibrarySyncInterface *sync = librarySync())
        connect(this, &AppStore::changed, this, [sync] { sync->onLocalChange(); });
    FollowingStore &following = followingStore();
    connect(&following, &FollowingStore::changed, this, [this] {
        if (m_librarySync)
            m_librarySync->onLocalChange();
    });
    if (AccountSessionInterface *session = accountSession()) {
        connect(session, &AccountSessionInterface::changed, this, [this, session] {
            const bool signedIn = session->signedIn();
            if (signedIn && !m_wasSignedIn && m_librarySync)
                m_librarySync->syncNow();
            m_wasSignedIn = signedIn;
        });
    }
    if (SpotifyClientInterface *client = spotifyClient())
        connect(client, &SpotifyClientInterface::changed, this, &AppStore::onSpotifyClientChanged);

    // A volume dragged just before quitting is still written.
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &AppStore::flushPendingSettingsSave);
}

AppStore::~AppStore() = default;

void AppStore::readSettings(const boost::json::object &json)
{
    m_settings = AppSettings::fromJson(json);
    m_library.readFrom(m_settings);
    m_library.setOwnLikes(LibraryState::loadLikes(m_folder));
    m_page = AppNav::pageFromName(m_settings.startPage).value_or(AppPage::Explore);
    refreshLikedModel();
    m_foldersModel->setFolders(m_library.folders(), m_library.openFolder());
}

void AppStore::wirePlayer()
{
    if (!m_player)
        return;
    connect(m_player.get(), &PlayerInterface::volumeChanged, this, &AppStore::scheduleSettingsSave);
    m_player->setAutoplay(m_settings.autoplay);
    // The saved output, when the sound server still has it; otherwise the default output plays.
    if (m_settings.audioOutput)
        ErrorHooks::startDetached(m_player->selectOutputById(*m_settings.audioOutput));
    m_player->setListenHandler([this](const Track &track, qint64 ms, bool end, const QDateTime &at) {
        recordListen(track, ms, end, at);
    });
}

void AppStore::prefetchLyrics()
{
    const std::optional<Track> track = m_player->currentTrack();
    if (!track || track->id == m_lyricsRequestedFor)
        return;
    m_lyricsRequestedFor = track->id;
    // The lookup runs on by itself and fills the lyrics caches for the overlay.
    m_lyrics->lyricsFor(*track);
}

// --- services made on first use -------------------------------------------------------------

ListenHistory &AppStore::listenHistory()
{
    if (!m_history) {
        m_history = std::make_unique<ListenHistory>(m_folder);
        m_recentModel->setTracks(recentUniqueTracks());
    }
    return *m_history;
}

FollowingStore &AppStore::followingStore()
{
    if (!m_following) {
        m_following = std::make_unique<FollowingStore>(
            m_folder, [this](FollowedArtist artist) { return fetchArtistReleases(std::move(artist)); }, m_clock);
    }
    return *m_following;
}

MetadataService &AppStore::metadataService()
{
    if (!m_metadata)
        m_metadata = std::make_unique<MetadataService>(m_folder, m_clock);
    return *m_metadata;
}

UpdateService &AppStore::updateService()
{
    if (!m_updates)
        m_updates = std::make_unique<UpdateService>(UpdateService::settingsFor(m_folder, this), m_clock);
    return *m_updates;
}

ChartsService *AppStore::chartsService()
{
    if (!m_charts && m_audius) {
        m_charts = std::make_unique<ChartsService>(m_folder, *m_audius, m_clock);
        // Trending holds back what was heard in the last three days and artists the user dislikes.
        m_charts->setExclusionFilter([this]() -> ChartsService::TrackPredicate {
            const QList<ListenEvent> &listens = listenHistory().events();
            const QDateTime now = QDateTime::fromMSecsSinceEpoch(m_clock.nowMs());
            const QStringList &hidden = m_library.hiddenSongs().items();
            const QSet<QString> hiddenKeys(hidden.cbegin(), hidden.cend());
            QSet<QString> recent = listenHistory().songsPlayedWithin(3, now);
            QSet<QString> disliked = dislikedArtists(artistAffinity(listens, {}, now, hiddenKeys));
            return [recent = std::move(recent), disliked = std::move(disliked)](const Track &track) {
                return recent.contains(songKey(track)) || disliked.contains(primaryArtistKey(track.artist));
            };
        });
    }
    return m_charts.get();
}

SpotifyClientInterface *AppStore::spotifyClient()
{
    if (!m_spotifyClientMade) {
        m_spotifyClientMade = true;
        if (m_services.spotifyClient)
            m_spotifyClient = m_services.spotifyClient(m_spotifyAccount.get());
    }
    return m_spotifyClient.get();
}

RecommendationEngineInterface *AppStore::recommendationEngine()
{
    if (!m_recommendationMade) {
        m_recommendationMade = true;
        if (m_services.recommendationEngine) {
            m_recommendation = m_services.recommendationEngine(m_folder, listenHistory(), metadataService());
        } else {
            m_recommendation = std::make_unique<RecommendationEngine>(
                m_folder, listenHistory(), [this] { return allLikedTracks(); }, [this] { return spotifyUsable(); },
                [this] { return hiddenSongKeys(); }, recommendationSources(), m_clock);
        }
    }
    return m_recommendation.get();
}

RecommendationEngine *AppStore::forYouEngine()
{
    return dynamic_cast<RecommendationEngine *>(recommendationEngine());
}

SeenTracker &AppStore::exploreSeen()
{
    if (!m_exploreSeen)
        m_exploreSeen = std::make_unique<SeenTracker>(m_folder, SeenTracker::ExploreFileName, SeenTracker::ExploreWindowDays, m_clock);
    return *m_exploreSeen;
}

namespace {

[[noreturn]] void noSource(const char *name)
{
    throw std::runtime_error(std::string("this build has no ") + name);
}

} // namespace

RecommendationSources AppStore::recommendationSources()
{
    if (m_recommendationSources)
        return *m_recommendationSources;
    if (m_services.recommendationSources) {
        m_recommendationSources = m_services.recommendationSources();
        return *m_recommendationSources;
    }
    // Every lookup runs on services the store keeps until the process ends.
    RecommendationSources sources;
    sources.similarArtists = [this](QString name) { return metadataService().similarArtists(std::move(name)); };
    sources.artistRadio = [this](QString name) { return metadataService().deezerArtistRadio(std::move(name)); };
    sources.songsByArtist = [this](QString name) -> QCoro::Task<QList<Track>> {
        if (spotifyUsable()) {
            if (auto *client = qobject_cast<SpotifyClient *>(spotifyClient()))
                return client->searchTracks(quotedQueryTerm(QStringLiteral("artist"), name));
        }
        return metadataService().searchItunesSongs(std::move(name));
    };
    sources.relatedUsers = [this](QString userId) {
        if (!m_audius)
            noSource("Audius client");
        return m_audius->fetchAudiusRelatedUsers(std::move(userId));
    };
    sources.userTracks = [this](QString userId) {
        if (!m_audius)
            noSource("Audius client");
        return m_audius->fetchAudiusUserTracks(std::move(userId), 8);
    };
    sources.genreTrending = [this](QString genre) {
        if (!m_audius)
            noSource("Audius client");
        return m_audius->fetchAudiusTrending(30, QStringLiteral("month"), std::move(genre));
    };
    sources.trendingPage = [this](QString genre, int offset) {
        if (!m_audius)
            noSource("Audius client");
        return m_audius->fetchAudiusTrending(40, QStringLiteral("month"), std::move(genre), offset);
    };
    sources.genreRadioTracks = [this](QString genre, int page) { return metadataService().genreRadioTracks(std::move(genre), page); };
    sources.feedTrending = [this](QString genre, int offset, QString time) {
        if (!m_audius)
            noSource("Audius client");
        return m_audius->fetchAudiusTrending(GenreFeed::PageSize, std::move(time), std::move(genre), offset);
    };
    m_recommendationSources = sources;
    return sources;
}

bool AppStore::spotifyUsable() const
{
    return m_spotifyAccount && m_spotifyAccount->isConnected();
}

QSet<QString> AppStore::hiddenSongKeys() const
{
    const QStringList &hidden = m_library.hiddenSongs().items();
    return QSet<QString>(hidden.cbegin(), hidden.cend());
}

QCoro::Task<QList<Track>> AppStore::genreFeedPage(QString genre, int page)
{
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(m_clock.nowMs());
    auto feed = ::genreFeedPage(recommendationSources(), spotifyUsable(), &exploreSeen(),
                                listenHistory().songsPlayedWithin(3, now), hiddenSongKeys(), std::move(genre), page);
    co_return co_await std::move(feed);
}

QCoro::Task<QList<Track>> AppStore::generateSongRadio(Track seed, int count)
{
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(m_clock.nowMs());
    QSet<QString> excluded = listenHistory().songsPlayedWithin(2, now);
    excluded.unite(hiddenSongKeys());
    auto radio = ::generateSongRadio(recommendationSources(), std::move(excluded), std::move(seed), count);
    co_return co_await std::move(radio);
}

QCoro::Task<void> AppStore::startSongRadio(Track seed)
{
    if (!m_player)
        co_return;
    auto playing = m_player->play(seed, QList<Track>{seed});
    co_await std::move(playing);
    // A seed that did not start, or that another song has replaced, gets no radio.
    if (!m_player->isCurrentTrack(seed) || m_player->state() == PlayState::Error)
        co_return;
    auto building = generateSongRadio(seed, SongRadio::DefaultCount);
    const QList<Track> radio = co_await std::move(building);
    if (m_player->isCurrentTrack(seed) && m_radioAppender)
        m_radioAppender(radio);
}

AccountSessionInterface *AppStore::accountSession()
{
    if (!m_accountSessionMade) {
        m_accountSessionMade = true;
        if (m_services.accountSession) {
            m_accountSession = m_services.accountSession(m_folder);
        } else {
            // The real session; the start-up hands it the lock's guard and restores it.
            m_accountSession = std::make_unique<AccountSession>(m_folder.protectedFile(AccountSession::sessionFileName()),
                                                                AccountServerSettings::fromEnvironment(), m_clock);
        }
    }
    return m_accountSession.get();
}

LibrarySyncInterface *AppStore::librarySync()
{
    if (!m_librarySyncMade) {
        m_librarySyncMade = true;
        AccountSessionInterface *session = accountSession();
        if (m_services.librarySync)
            m_librarySync = m_services.librarySync(session, m_folder, *this);
        else if (auto *real = qobject_cast<AccountSession *>(session))
            m_librarySync = std::make_unique<LibrarySync>(
                *real, m_folder, [this] { return librarySnapshot(); },
                [this](const boost::json::object &snapshot) { applyLibrarySnapshot(snapshot); }, m_clock);
    }
    return m_librarySync.get();
}

SecurityState &AppStore::securityState()
{
    if (!m_securityState) {
        m_securityState = std::make_unique<SecurityState>(m_folder, m_clock);
        // The shell's gates read the lock; they are evaluated again on every change of it.
        connect(m_securityState.get(), &SecurityState::changed, this, &AppStore::notify);
    }
    return *m_securityState;
}

void AppStore::setStarted()
{
    if (m_started)
        return;
    m_started = true;
    notify();
}

void AppStore::scheduleHiddenPlayerPrestart()
{
    setStarted();
    // The mode's own choice when the model exists, else the stored one.
    const QString mode = m_quality ? m_quality->modeName() : m_settings.quality.value_or(QString());
    const qint64 delayMs = mode == QLatin1String("lite") ? LitePrestartDelayMs : PrestartDelayMs;
    m_clock.singleShot(delayMs, this, [this] { prestartWebPlayer(); });
}

void AppStore::setSpotifyPlayback(std::unique_ptr<SpotifyPlayback> playback)
{
    m_spotifyPlayback = std::move(playback);
    if (m_spotifyPlayback && m_spotifyAccount)
        connect(m_spotifyAccount.get(), &SpotifyAccount::changed, this, &AppStore::onSpotifyAccountChanged);
}

void AppStore::prestartWebPlayer()
{
    if (!m_spotifyPlayback || !m_spotifyAccount || !m_spotifyAccount->isConnected())
        return;
    if (!m_spotifyPlayback->deviceId().isEmpty() || m_spotifyPlayback->target())
        return;
    [](QPointer<SpotifyPlayback> playback) -> QCoro::Task<void> {
        try {
            auto starting = playback->ensureReady();
            co_await std::move(starting);
        } catch (...) {
            // The first song tried starts it again and shows why it failed.
        }
    }(m_spotifyPlayback.get());
}

void AppStore::endChildProcesses()
{
    // The hidden web player would hold the old files while the install replaces them.
    if (m_spotifyPlayback)
        m_spotifyPlayback->endBrowserNow();
}

void AppStore::onSpotifyAccountChanged()
{
    if (!m_spotifyPlayback || !m_spotifyAccount)
        return;
    if (!m_spotifyAccount->isConnected()) {
        if (!m_spotifyPlayback->deviceId().isEmpty() || m_spotifyPlayback->isBrowserRunning())
            ErrorHooks::startDetached(m_spotifyPlayback->shutdown());
        return;
    }
    if (m_started)
        prestartWebPlayer();
}

void AppStore::runStartChecks()
{
    if (RecommendationEngineInterface *engine = recommendationEngine()) {
        if (engine->mixStale() || engine->mixEmpty())
            engine->refresh();
    }
    followingStore().refreshFeed(false);
}

void AppStore::onSpotifyClientChanged()
{
    SpotifyClientInterface *client = spotifyClient();
    m_library.setSpotifySavedTracks(client->savedTracks());
    refreshLikedModel();
    if (!m_mixStarted && client->libraryReady()) {
        RecommendationEngineInterface *engine = recommendationEngine();
        if (engine && engine->mixEmpty() && !engine->building()) {
            m_mixStarted = true;
            engine->refresh();
        }
    }
    notify();
}

// --- navigation -----------------------------------------------------------------------------

void AppStore::clearNavStackForPage()
{
    m_navStack.clear();
    m_navKind = NavKind::Page;
}

void AppStore::showPage(AppPage page, std::optional<QPointF> origin)
{
    const bool closedNowPlaying = m_nowPlayingOpen;
    m_nowPlayingOpen = false;
    if (page == m_page && m_navStack.isEmpty()) {
        // Closing the overlay is a change the shell must see.
        if (closedNowPlaying)
            notify();
        return;
    }
    clearNavStackForPage();
    m_transitionOrigin = origin;
    m_page = page;
    if (page != AppPage::Explore)
        m_query.clear();
    notify();
}

void AppStore::openArtist(const QString &id, std::optional<QColor> colour, std::optional<QPointF> origin,
                          const QString &name, const QString &source)
{
    if (id.isEmpty())
        return;
    ArtistNavEntry entry{id, name, colour, source};
    if (!m_navStack.isEmpty() && navEntryKey(m_navStack.last()) == entry.key())
        return;
    m_navStack.append(entry);
    m_transitionOrigin = origin;
    m_navKind = NavKind::OpenArtist;
    notify();
}

void AppStore::openRelease(const Collection &collection, std::optional<QPointF> origin)
{
    ReleaseNavEntry entry{collection};
    if (!m_navStack.isEmpty() && navEntryKey(m_navStack.last()) == entry.key())
        return;
    m_navStack.append(entry);
    m_transitionOrigin = origin;
    m_navKind = NavKind::OpenRelease;
    notify();
}

bool AppStore::goBack(std::optional<QPointF> origin)
{
    if (m_nowPlayingOpen) {
        closeNowPlaying();
        return true;
    }
    if (m_navStack.isEmpty())
        return false;
    const NavEntry top = m_navStack.takeLast();
    m_transitionOrigin = origin;
    if (const auto *artist = std::get_if<ArtistNavEntry>(&top)) {
        m_navKind = NavKind::BackFromArtist;
        m_backColour = artist->colour;
    } else {
        m_navKind = NavKind::BackFromRelease;
    }
    notify();
    return true;
}

void AppStore::openNowPlaying()
{
    if (!m_player || !m_player->hasCurrentTrack() || m_nowPlayingOpen)
        return;
    m_nowPlayingOpen = true;
    notify();
}

void AppStore::closeNowPlaying()
{
    if (!m_nowPlayingOpen)
        return;
    m_nowPlayingOpen = false;
    notify();
}

// --- library --------------------------------------------------------------------------------

bool AppStore::writeSettingsFile(const AppSettings &settings)
{
    try {
        const std::string text = JsonFields::compact(settings.toJson());
        m_folder.protectedFile(AppSettings::FileName).writeBytes(QByteArray::fromStdString(text));
        return true;
    } catch (...) {
        ErrorHooks::report(std::current_exception());
        return false;
    }
}

bool AppStore::writeLikesFile(const QList<Track> &likes)
{
    boost::json::array tracks;
    tracks.reserve(size_t(likes.size()));
    for (const Track &track : likes)
        tracks.push_back(track.toJson());
    try {
        const std::string text = JsonFields::compact(boost::json::object{{"tracks", std::move(tracks)}});
        m_folder.protectedFile(LibraryState::LikesFileName).writeBytes(QByteArray::fromStdString(text));
        return true;
    } catch (...) {
        ErrorHooks::report(std::current_exception());
        return false;
    }
}

bool AppStore::commitLibraryChange(const LibraryState &before, const AppSettings &settingsBefore, bool likesChanged)
{
    if (!writeSettingsFile(currentSettings())) {
        m_library = before;
        m_settings = settingsBefore;
        return false;
    }
    if (likesChanged && !writeLikesFile(m_library.ownLikes())) {
        // settings.json already holds the new hidden likes: put the old ones back, so the two
        // files and the state stay one story.
        m_library = before;
        m_settings = settingsBefore;
        writeSettingsFile(currentSettings());
        return false;
    }
    return true;
}

void AppStore::toggleLike(const Track &track)
{
    const LibraryState before = m_library;
    m_library.toggleLike(track);
    if (!commitLibraryChange(before, m_settings, true))
        return;
    refreshLikedModel();
    notify();
}

void AppStore::setSongHidden(const Track &track, bool hidden)
{
    const LibraryState before = m_library;
    if (!m_library.setSongHidden(track, hidden))
        return;
    if (commitLibraryChange(before, m_settings, false))
        notify();
}

void AppStore::clearHiddenSongs()
{
    const LibraryState before = m_library;
    if (!m_library.clearHiddenSongs())
        return;
    if (commitLibraryChange(before, m_settings, false))
        notify();
}

void AppStore::togglePin(const QString &id)
{
    const LibraryState before = m_library;
    m_library.togglePin(id);
    if (commitLibraryChange(before, m_settings, false))
        notify();
}

void AppStore::createFolder(const QString &name)
{
    const LibraryState before = m_library;
    if (!m_library.createFolder(name))
        return;
    if (commitLibraryChange(before, m_settings, false))
        notify();
}

void AppStore::deleteFolder(const QString &name)
{
    const LibraryState before = m_library;
    m_library.deleteFolder(name);
    if (commitLibraryChange(before, m_settings, false))
        notify();
}

void AppStore::renameFolder(const QString &oldName, const QString &newName)
{
    const LibraryState before = m_library;
    if (!m_library.renameFolder(oldName, newName))
        return;
    if (commitLibraryChange(before, m_settings, false))
        notify();
}

void AppStore::moveToFolder(const QString &id, const std::optional<QString> &name)
{
    const LibraryState before = m_library;
    m_library.moveToFolder(id, name);
    if (commitLibraryChange(before, m_settings, false))
        notify();
}

void AppStore::setOpenFolder(const std::optional<QString> &name)
{
    std::optional<QString> open = name;
    if (open && !m_library.folders().contains(*open))
        open.reset();
    if (open == m_library.openFolder())
        return;
    m_library.setOpenFolder(open);
    notify();
}

void AppStore::runSearch(const QString &text, bool remember)
{
    m_query = text.trimmed();
    if (!m_navStack.isEmpty() || m_page != AppPage::Explore) {
        clearNavStackForPage();
        m_transitionOrigin.reset();
    }
    m_page = AppPage::Explore;
    if (!m_query.isEmpty() && remember) {
        const LibraryState before = m_library;
        m_library.rememberSearch(m_query);
        commitLibraryChange(before, m_settings, false);
    }
    notify();
}

void AppStore::clearRecentSearches()
{
    const LibraryState before = m_library;
    if (!m_library.clearRecentSearches())
        return;
    if (commitLibraryChange(before, m_settings, false))
        notify();
}

void AppStore::setPrivateSession(bool on)
{
    if (m_privateSession == on)
        return;
    m_privateSession = on;
    notify();
}

QList<Track> AppStore::recentUniqueTracks()
{
    QList<Track> tracks;
    QSet<QString> keys;
    const QList<ListenEvent> &events = listenHistory().events();
    for (auto it = events.crbegin(); it != events.crend(); ++it) {
        const QString key = songKey(it->track);
        if (keys.contains(key))
            continue;
        keys.insert(key);
        tracks.append(it->track);
    }
    return tracks;
}

void AppStore::refreshLikedModel()
{
    m_likedModel->setTracks(m_library.allLikedTracks());
}

void AppStore::recordListen(const Track &track, qint64 ms, bool end, const QDateTime &at)
{
    if (m_privateSession)
        return;
    ListenHistory &history = listenHistory();
    if (history.add(track, end, ms, at))
        m_recentModel->setTracks(recentUniqueTracks());
    notify();
    if (history.listensSinceMixRefresh() >= ListensBeforeMixRefresh) {
        if (RecommendationEngineInterface *engine = recommendationEngine())
            engine->refresh();
    }
}

QCoro::Task<QList<FeedItem>> AppStore::fetchArtistReleases(FollowedArtist artist)
{
    co_return co_await m_releaseFetcher->fetch(std::move(artist));
}

// --- settings -------------------------------------------------------------------------------

AppSettings AppStore::currentSettings() const
{
    AppSettings settings = m_settings;
    m_library.writeInto(settings);
    if (m_player) {
        settings.volume = AppSettings::storedVolume(m_player->volume());
        if (const auto unmuted = m_player->unmutedVolume())
            settings.volumeUnmuted = AppSettings::storedVolume(*unmuted);
        else
            settings.volumeUnmuted.reset();
        settings.autoplay = m_player->autoplay();
    }
    if (m_quality) {
        settings.quality = m_quality->modeName();
        settings.qualityPromptAnswered = m_quality->promptAnswered();
    }
    return settings;
}

void AppStore::saveSettings()
{
    writeSettingsFile(currentSettings());
}

void AppStore::saveAndNotify()
{
    saveSettings();
    notify();
}

void AppStore::scheduleSettingsSave()
{
    if (m_saveTimer)
        return;
    m_saveTimer = m_clock.singleShot(VolumeSaveDelayMs, this, [this] {
        m_saveTimer = 0;
        saveSettings();
    });
}

void AppStore::flushPendingSettingsSave()
{
    if (!m_saveTimer)
        return;
    m_clock.cancel(m_saveTimer);
    m_saveTimer = 0;
    saveSettings();
}

void AppStore::setBackdrop(const QString &themeId)
{
    m_settings.backdrop = themeId;
    saveAndNotify();
}

void AppStore::setReduceMotion(bool on)
{
    m_settings.reduceMotion = on;
    saveAndNotify();
}

void AppStore::setPageTransitions(bool on)
{
    m_settings.pageTransitions = on;
    saveAndNotify();
}

void AppStore::setStartPage(const QString &pageName)
{
    // Only a page the shell has can be the start page.
    if (!AppNav::pageFromName(pageName))
        return;
    m_settings.startPage = pageName;
    saveAndNotify();
}

bool AppStore::autoplay() const
{
    return m_player ? m_player->autoplay() : m_settings.autoplay;
}

void AppStore::setAutoplay(bool on)
{
    if (m_player)
        m_player->setAutoplay(on);
    m_settings.autoplay = on;
    saveAndNotify();
}

void AppStore::setLyricsOpen(bool on)
{
    if (m_settings.lyricsOpen == on)
        return;
    m_settings.lyricsOpen = on;
    saveAndNotify();
}

void AppStore::setUserName(const QString &name)
{
    m_settings.userName = name.trimmed();
    saveAndNotify();
}

void AppStore::setUserEmail(const QString &email)
{
    m_settings.userEmail = email.trimmed().toLower();
    saveAndNotify();
}

std::optional<QByteArray> AppStore::profilePicture() const
{
    if (!m_profilePictureLoaded) {
        m_profilePictureLoaded = true;
        m_profilePicture = loadProfilePicture(m_folder);
    }
    return m_profilePicture;
}

void AppStore::setProfilePicture(const std::optional<QByteArray> &picture)
{
    m_profilePictureLoaded = true;
    m_profilePicture = picture;
    saveProfilePicture(m_folder, picture);
    notify();
}

QCoro::Task<bool> AppStore::chooseAudioOutput(std::optional<QString> outputId)
{
    QPointer<AppStore> self(this);
    bool ok = true;
    if (m_player) {
        auto selecting = m_player->selectOutputById(outputId);
        ok = co_await std::move(selecting);
    }
    // Saved only once it plays: an output that fails is not tried again at every start.
    if (!self || !ok)
        co_return false;
    // The default output is kept as none, so the choice follows the desktop's default.
    if (outputId) {
        const auto output = AudioDevices::findOutput(*outputId);
        if (output && output->isDefault)
            outputId.reset();
    }
    m_settings.audioOutput = outputId;
    saveSettings();
    co_return true;
}

void AppStore::markWhatsNewSeen()
{
    m_settings.seenVersion = AppSettings::AppVersion;
    saveAndNotify();
}

void AppStore::acceptLegalTerms()
{
    m_settings.legalVersion = 1;
    m_settings.legalAt = QDateTime::fromMSecsSinceEpoch(m_clock.nowMs());
    saveAndNotify();
}

void AppStore::completeOnboarding(const QString &name, const QString &email, bool reusedEmail,
                                  const std::optional<QString> &ageRange, const std::optional<QString> &heardFrom)
{
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(m_clock.nowMs());
    m_settings.userName = name.trimmed();
    // An address the flow took over from an earlier sign-in stays exactly as it was.
    if (!reusedEmail || m_settings.userEmail.isEmpty())
        m_settings.userEmail = email.trimmed().toLower();
    m_greeting = !m_settings.reduceMotion;
    m_settings.ageRange = ageRange;
    m_settings.heardFrom = heardFrom;
    m_settings.welcomed = true;
    m_settings.legalVersion = 1;
    m_settings.legalAt = now;
    m_settings.seenVersion = AppSettings::AppVersion;
    if (!m_settings.joinedAt)
        m_settings.joinedAt = now;
    saveAndNotify();
}

void AppStore::endWelcomeGreeting()
{
    m_greeting = false;
    notify();
}

// --- gates ----------------------------------------------------------------------------------

bool AppStore::isLocked()
{
    // A lock that holds a password (or a security file that could not be trusted) is shown first,
    // so a lost settings.json cannot turn the lock screen into onboarding.
    SecurityState &security = securityState();
    return security.isLocked() && (security.hasPassword() || security.needsRecovery());
}

bool AppStore::needsOnboarding()
{
    if (isLocked())
        return false;
    return !(m_settings.welcomed && !m_settings.userEmail.isEmpty() && securityState().hasPassword());
}

bool AppStore::legalPending()
{
    return m_settings.welcomed && !needsOnboarding() && !isLocked() && m_settings.legalVersion < 1;
}

bool AppStore::whatsNewPending()
{
    return m_settings.welcomed && !needsOnboarding() && !isLocked() && !m_greeting && !legalPending()
        && m_settings.seenVersion != AppSettings::AppVersion;
}

void AppStore::togglePlayFromShell()
{
    if (needsOnboarding() || isLocked() || !m_player)
        return;
    m_player->togglePlay();
}

// --- the QML edge ---------------------------------------------------------------------------

void AppStore::showPage(AppNav::AppPage page, const QVariant &origin)
{
    showPage(page, pointFrom(origin));
}

void AppStore::openArtist(const QString &id, const QVariant &colour, const QVariant &origin, const QString &name,
                          const QString &source)
{
    openArtist(id, colourFrom(colour), pointFrom(origin), name, source.isEmpty() ? QStringLiteral("audius") : source);
}

void AppStore::openRelease(const QVariantMap &collection, const QVariant &origin)
{
    openRelease(RecordVariants::toCollection(collection), pointFrom(origin));
}

bool AppStore::goBack(const QVariant &origin)
{
    return goBack(pointFrom(origin));
}

bool AppStore::isLiked(const QVariantMap &track) const
{
    return isLiked(RecordVariants::toTrack(track));
}

void AppStore::toggleLike(const QVariantMap &track)
{
    toggleLike(RecordVariants::toTrack(track));
}

void AppStore::setSongHidden(const QVariantMap &track, bool hidden)
{
    setSongHidden(RecordVariants::toTrack(track), hidden);
}

void AppStore::moveToFolder(const QString &id, const QVariant &name)
{
    if (!name.isValid() || name.isNull())
        moveToFolder(id, std::nullopt);
    else
        moveToFolder(id, std::optional<QString>(name.toString()));
}

QStringList AppStore::folderPlaylists(const QString &name) const
{
    return m_library.folders().idsOf(name).value_or(QStringList());
}

QVariantMap AppStore::topEntryMap() const
{
    if (m_navStack.isEmpty())
        return {};
    return RecordVariants::fromNavEntry(m_navStack.last());
}

QVariant AppStore::transitionOriginValue() const
{
    return m_transitionOrigin ? QVariant(*m_transitionOrigin) : QVariant();
}

void AppStore::setOpenFolderName(const QString &name)
{
    setOpenFolder(name.isEmpty() ? std::nullopt : std::optional<QString>(name));
}

// ---- library snapshot ----

namespace {

boost::json::array sortedTexts(const OrderedStringSet &set)
{
    QStringList items = set.items();
    // QString compares UTF-16 code units, the order every PC agrees on.
    std::sort(items.begin(), items.end());
    boost::json::array array;
    for (const QString &item : items)
        array.emplace_back(item.toStdString());
    return array;
}

boost::json::array textArray(const QStringList &items)
{
    boost::json::array array;
    for (const QString &item : items)
        array.emplace_back(item.toStdString());
    return array;
}

QStringList textsOf(const boost::json::object &snapshot, std::string_view key)
{
    QStringList texts;
    const boost::json::value *value = snapshot.if_contains(key);
    if (!value || !value->is_array())
        return texts;
    for (const boost::json::value &item : value->get_array()) {
        if (item.is_string())
            texts.append(QString::fromUtf8(item.get_string().data(), qsizetype(item.get_string().size())));
    }
    return texts;
}

const boost::json::array *arrayOf(const boost::json::object &snapshot, std::string_view key)
{
    const boost::json::value *value = snapshot.if_contains(key);
    return value && value->is_array() ? &value->get_array() : nullptr;
}

} // namespace

boost::json::object AppStore::librarySnapshot()
{
    boost::json::object snapshot;
    snapshot["v"] = 1;
    boost::json::array likes;
    for (const Track &track : m_library.ownLikes())
        likes.push_back(track.toJson());
    snapshot["likes"] = std::move(likes);
    snapshot["hidden_likes"] = sortedTexts(m_library.hiddenLikes());
    snapshot["hidden_songs"] = sortedTexts(m_library.hiddenSongs());
    snapshot["pinned"] = textArray(m_library.pinned());
    boost::json::object folders;
    for (const auto &[name, ids] : m_library.folders().folders())
        folders[name.toStdString()] = textArray(ids);
    snapshot["folders"] = std::move(folders);
    boost::json::array following;
    for (const FollowedArtist &artist : followingStore().artists()) {
        boost::json::object entry;
        entry["id"] = artist.id.toStdString();
        entry["name"] = artist.name.toStdString();
        entry["picture"] = artist.picture.toStdString();
        entry["source"] = artist.source.toStdString();
        following.push_back(std::move(entry));
    }
    snapshot["following"] = std::move(following);
    return snapshot;
}

void AppStore::applyLibrarySnapshot(const boost::json::object &snapshot)
{
    const LibraryState before = m_library;
    const AppSettings settingsBefore = m_settings;

    QList<Track> likes;
    if (const boost::json::array *items = arrayOf(snapshot, "likes")) {
        for (const boost::json::value &item : *items) {
            if (item.is_object())
                likes.append(Track::fromJson(item));
        }
    }
    AppSettings next = currentSettings();
    next.hiddenLikes = OrderedStringSet(textsOf(snapshot, "hidden_likes"));
    next.hiddenSongs = OrderedStringSet(textsOf(snapshot, "hidden_songs"));
    next.pinned = textsOf(snapshot, "pinned");
    next.folders.clear();
    if (const boost::json::value *value = snapshot.if_contains("folders"); value && value->is_object()) {
        for (const auto &entry : value->get_object()) {
            QStringList ids;
            if (entry.value().is_array()) {
                for (const boost::json::value &id : entry.value().get_array()) {
                    if (id.is_string())
                        ids.append(QString::fromUtf8(id.get_string().data(), qsizetype(id.get_string().size())));
                }
            }
            next.folders.append(QString::fromUtf8(entry.key().data(), qsizetype(entry.key().size())), ids);
        }
    }
    m_library.readFrom(next);
    m_library.setOwnLikes(likes);
    if (!commitLibraryChange(before, settingsBefore, true))
        throw std::runtime_error("the library files could not be written");

    QList<FollowedArtist> artists;
    if (const boost::json::array *items = arrayOf(snapshot, "following")) {
        for (const boost::json::value &item : *items) {
            if (auto artist = FollowedArtist::fromJson(item))
                artists.append(*artist);
        }
    }
    followingStore().replaceAll(artists);
    refreshLikedModel();
    notify();
}
