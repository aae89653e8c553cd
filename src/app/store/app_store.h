#pragma once

#include "core/appdata/app_data_folder.h"
#include "platform/protect/data_protector.h"
#include "core/records/collection.h"
#include "core/records/nav_entry.h"
#include "core/records/track.h"
#include "app/store/app_navigation.h"
#include "app/store/app_settings.h"
#include "app/store/app_store_services.h"
#include "app/store/folder_list_model.h"
#include "app/store/following_store.h"
#include "app/store/library_state.h"
#include "app/store/track_list_model.h"
#include "core/time/clock.h"
#include "updater/install/install_exit_hooks.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QSet>
#include <QStringList>
#include <QVariant>

#include <QCoroTask>

#include <boost/json/object.hpp>

#include <memory>
#include <optional>

class AccountSessionInterface;
class ArtistReleaseFetcher;
class AudiusClient;
class ChartsService;
class UpdateService;
class LyricsService;
class MetadataService;
class AudiusReleaseSource;
class LibrarySyncInterface;
class ListenHistory;
class PlayerInterface;
Q_MOC_INCLUDE("player/player_interface.h")
class QualityModelInterface;
class RecommendationEngine;
class RecommendationEngineInterface;
class SecurityState;
class SeenTracker;
class SpotifyAccount;
class SpotifyClientInterface;
class SpotifyPlayback;
struct FeedItem;
struct FollowedArtist;

// The one central state of the app: the user's library and settings, the navigation, and the
// services the screens use. Created once and kept until the process ends; nothing it owns is
// released before. Every change is made, then saved, then announced once through changed().
class AppStore : public QObject, public InstallExitHooks
{
    Q_OBJECT

    // Navigation
    Q_PROPERTY(AppNav::AppPage page READ page NOTIFY changed)
    Q_PROPERTY(QString pageName READ pageName NOTIFY changed)
    Q_PROPERTY(AppNav::NavKind navKind READ navKind NOTIFY changed)
    Q_PROPERTY(int navDepth READ navDepth NOTIFY changed)
    Q_PROPERTY(QVariantMap topEntry READ topEntryMap NOTIFY changed)
    Q_PROPERTY(QVariant transitionOrigin READ transitionOriginValue NOTIFY changed)
    Q_PROPERTY(QColor backColour READ backColourValue NOTIFY changed)
    Q_PROPERTY(bool nowPlayingOpen READ nowPlayingOpen NOTIFY changed)
    Q_PROPERTY(QString query READ query NOTIFY changed)
    // The Player itself, for the screens that show and drive it.
    Q_PROPERTY(PlayerInterface *player READ player CONSTANT)

    // Library
    Q_PROPERTY(TrackListModel *likedTracks READ likedTracksModel CONSTANT)
    Q_PROPERTY(QStringList recentSearches READ recentSearches NOTIFY changed)
    Q_PROPERTY(QStringList pinned READ pinned NOTIFY changed)
    Q_PROPERTY(QStringList folderNames READ folderNames NOTIFY changed)
    Q_PROPERTY(FolderListModel *folders READ foldersModel CONSTANT)
    Q_PROPERTY(TrackListModel *recentTracks READ recentTracksModel CONSTANT)
    Q_PROPERTY(QString openFolder READ openFolderName WRITE setOpenFolderName NOTIFY changed)
    Q_PROPERTY(int hiddenSongCount READ hiddenSongCount NOTIFY changed)
    Q_PROPERTY(bool privateSession READ privateSession WRITE setPrivateSession NOTIFY changed)
    Q_PROPERTY(FollowingStore *following READ followingStorePointer CONSTANT)

    // Settings
    Q_PROPERTY(QString backdrop READ backdrop WRITE setBackdrop NOTIFY changed)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY changed)
    Q_PROPERTY(bool pageTransitions READ pageTransitions WRITE setPageTransitions NOTIFY changed)
    Q_PROPERTY(QString startPage READ startPage WRITE setStartPage NOTIFY changed)
    Q_PROPERTY(bool autoplay READ autoplay WRITE setAutoplay NOTIFY changed)
    Q_PROPERTY(bool lyricsOpen READ lyricsOpen WRITE setLyricsOpen NOTIFY changed)
    Q_PROPERTY(bool welcomed READ welcomed NOTIFY changed)
    Q_PROPERTY(QString userName READ userName WRITE setUserName NOTIFY changed)
    Q_PROPERTY(QString userEmail READ userEmail WRITE setUserEmail NOTIFY changed)
    Q_PROPERTY(bool greeting READ greeting NOTIFY changed)
    Q_PROPERTY(bool showWelcomeGreeting READ greeting NOTIFY changed)

    // The gates of the shell, worked out from the state on every read.
    Q_PROPERTY(bool needsOnboarding READ needsOnboarding NOTIFY changed)
    Q_PROPERTY(bool isLocked READ isLocked NOTIFY changed)
    Q_PROPERTY(bool legalPending READ legalPending NOTIFY changed)
    Q_PROPERTY(bool whatsNewPending READ whatsNewPending NOTIFY changed)
    Q_PROPERTY(bool started READ started NOTIFY changed)
    // Said once to the user when this run has less than all of its protected data (no key for it,
    // or files only a silent keyring could open); empty otherwise.
    Q_PROPERTY(QString protectedDataNotice READ protectedDataNotice NOTIFY changed)

public:
    static constexpr qint64 VolumeSaveDelayMs = 600;
    static constexpr qint64 StartChecksDelayMs = 8000;
    // More new listens than this since the last rebuild refresh the mix.
    static constexpr int ListensBeforeMixRefresh = 5;

    AppStore(const AppDataFolder &folder, std::unique_ptr<AudiusClient> audius, std::unique_ptr<PlayerInterface> player,
             std::unique_ptr<QualityModelInterface> quality, std::unique_ptr<SpotifyAccount> spotifyAccount,
             const boost::json::object &settings, AppStoreServices services = {}, Clock &clock = Clock::system(),
             QObject *parent = nullptr);
    ~AppStore() override;

    const AppDataFolder &folder() const { return m_folder; }
    Clock &clock() const { return m_clock; }

    // Owned from the start (null when this build has none yet).
    AudiusClient *audiusClient() const { return m_audius.get(); }
    PlayerInterface *player() const { return m_player.get(); }
    QualityModelInterface *qualityModel() const { return m_quality.get(); }
    SpotifyAccount *spotifyAccount() const { return m_spotifyAccount.get(); }
    LyricsService &lyricsService() const { return *m_lyrics; }

    // Created on first use, each at most once.
    ListenHistory &listenHistory();
    MetadataService &metadataService();
    UpdateService &updateService();
    // Null only in a build without the shared web client.
    ChartsService *chartsService();
    FollowingStore &followingStore();
    FollowingStore *followingStorePointer() { return &followingStore(); }
    SpotifyClientInterface *spotifyClient();
    RecommendationEngineInterface *recommendationEngine();
    // The engine as the Explore page pages it; null when a test gave the store another engine.
    RecommendationEngine *forYouEngine();
    // The seen-list of the genre feeds, explore_seen.json.
    SeenTracker &exploreSeen();
    RecommendationSources recommendationSources();
    AccountSessionInterface *accountSession();
    LibrarySyncInterface *librarySync();
    SecurityState &securityState();

    // Start-up
    bool started() const { return m_started; }
    void setStarted();
    // Once the root view runs: the store counts as started, and the web player starts a few
    // seconds later so that the first Spotify song plays without waiting for it.
    void scheduleHiddenPlayerPrestart();
    static constexpr qint64 PrestartDelayMs = 4000;
    // The lite performance mode leaves the first seconds to the screens.
    static constexpr qint64 LitePrestartDelayMs = 15000;

    // The one Spotify playback (the Player already holds it); owned from here on.
    void setSpotifyPlayback(std::unique_ptr<SpotifyPlayback> playback);
    SpotifyPlayback *spotifyPlayback() const { return m_spotifyPlayback.get(); }
    // Starts the web player without waiting, when Spotify is linked and nothing else plays it.
    void prestartWebPlayer();

    // Navigation
    AppPage page() const { return m_page; }
    QString pageName() const { return AppNav::pageName(m_page); }
    NavKind navKind() const { return m_navKind; }
    const QList<NavEntry> &navStack() const { return m_navStack; }
    int navDepth() const { return int(m_navStack.size()); }
    std::optional<QPointF> transitionOrigin() const { return m_transitionOrigin; }
    std::optional<QColor> backColour() const { return m_backColour; }
    bool nowPlayingOpen() const { return m_nowPlayingOpen; }
    QString query() const { return m_query; }

    void showPage(AppPage page, std::optional<QPointF> origin = std::nullopt);
    void openArtist(const QString &id, std::optional<QColor> colour, std::optional<QPointF> origin, const QString &name,
                    const QString &source);
    void openRelease(const Collection &collection, std::optional<QPointF> origin = std::nullopt);
    bool goBack(std::optional<QPointF> origin = std::nullopt);
    Q_INVOKABLE void openNowPlaying();
    Q_INVOKABLE void closeNowPlaying();

    // Library
    QList<Track> allLikedTracks() const { return m_library.allLikedTracks(); }
    const QSet<QString> &likedKeys() const { return m_library.likedKeys(); }
    bool isLiked(const Track &track) const { return m_library.isLiked(track); }
    void toggleLike(const Track &track);
    void setSongHidden(const Track &track, bool hidden = true);
    bool isSongHidden(const Track &track) const { return m_library.isSongHidden(track); }
    Q_INVOKABLE void clearHiddenSongs();
    QList<Track> withoutHiddenSongs(const QList<Track> &tracks) const { return m_library.withoutHiddenSongs(tracks); }
    Q_INVOKABLE bool isPinned(const QString &id) const { return m_library.isPinned(id); }
    Q_INVOKABLE void togglePin(const QString &id);
    std::optional<QString> folderOf(const QString &id) const { return m_library.folderOf(id); }
    Q_INVOKABLE void createFolder(const QString &name);
    Q_INVOKABLE void deleteFolder(const QString &name);
    Q_INVOKABLE void renameFolder(const QString &oldName, const QString &newName);
    void moveToFolder(const QString &id, const std::optional<QString> &name);
    std::optional<QString> openFolder() const { return m_library.openFolder(); }
    void setOpenFolder(const std::optional<QString> &name);
    Q_INVOKABLE void runSearch(const QString &text, bool remember = true);
    Q_INVOKABLE void clearRecentSearches();
    bool privateSession() const { return m_privateSession; }
    void setPrivateSession(bool on);
    const LibraryState &library() const { return m_library; }
    // The library as one JSON document, the form it travels in between PCs.
    boost::json::object librarySnapshot();
    // Replaces likes, hidden songs, pins, folders and followed artists with the snapshot's (a
    // missing key counts as empty); throws when the files could not be written.
    void applyLibrarySnapshot(const boost::json::object &snapshot);
    QStringList recentSearches() const { return m_library.recentSearches(); }
    QStringList pinned() const { return m_library.pinned(); }
    QStringList folderNames() const { return m_library.folders().names(); }
    int hiddenSongCount() const { return int(m_library.hiddenSongs().size()); }
    TrackListModel *likedTracksModel() const { return m_likedModel; }
    FolderListModel *foldersModel() const { return m_foldersModel; }
    // recentUniqueTracks for Recently played; filled once the history exists.
    TrackListModel *recentTracksModel() const { return m_recentModel; }
    // The history's songs, newest first, one per songKey.
    QList<Track> recentUniqueTracks();

    // Spotify is linked, or is waiting while an earlier link is held.
    bool spotifyUsable() const;
    // The song keys marked "Not interested".
    QSet<QString> hiddenSongKeys() const;

    // Discovery. Page `page` (from 0) of a genre tab ("" for no genre); only an empty first page fails.
    QCoro::Task<QList<Track>> genreFeedPage(QString genre, int page);
    // Up to `count` songs like `seed`; never fails.
    QCoro::Task<QList<Track>> generateSongRadio(Track seed, int count = 20);
    // The song menu's radio: plays the seed alone, then hands its radio of 20 to the radio
    // appender when the seed is still the current song.
    QCoro::Task<void> startSongRadio(Track seed);
    // Where a started radio's songs go: the Player's appendRadioTracks (queued as auto-added
    // songs), set by the start-up. Without one a radio plays its seed only.
    using RadioAppender = std::function<void(const QList<Track> &)>;
    void setRadioAppender(RadioAppender appender) { m_radioAppender = std::move(appender); }

    // The Player's listen report (also handed to the Player as its listen handler).
    void recordListen(const Track &track, qint64 ms, bool end, const QDateTime &at);

    // The release feed's fetcher, handed to the FollowingStore.
    QCoro::Task<QList<FeedItem>> fetchArtistReleases(FollowedArtist artist);

    // Settings
    const AppSettings &settings() const { return m_settings; }
    // The object settings.json gets: the store's fields with the Player's and the mode's.
    AppSettings currentSettings() const;
    void saveSettings();
    void saveAndNotify();
    void scheduleSettingsSave();
    bool settingsSavePending() const { return m_saveTimer != 0; }
    // Writes a pending delayed save now (the app is quitting).
    void flushPendingSettingsSave();

    QString backdrop() const { return m_settings.backdrop; }
    void setBackdrop(const QString &themeId);
    bool reduceMotion() const { return m_settings.reduceMotion; }
    void setReduceMotion(bool on);
    bool pageTransitions() const { return m_settings.pageTransitions; }
    void setPageTransitions(bool on);
    QString startPage() const { return m_settings.startPage; }
    void setStartPage(const QString &pageName);
    bool autoplay() const;
    void setAutoplay(bool on);
    bool lyricsOpen() const { return m_settings.lyricsOpen; }
    void setLyricsOpen(bool on);
    bool welcomed() const { return m_settings.welcomed; }
    QString userName() const { return m_settings.userName; }
    void setUserName(const QString &name);
    QString userEmail() const { return m_settings.userEmail; }
    void setUserEmail(const QString &email);
    // The profile picture's bytes, loaded from its protected file on the first read.
    std::optional<QByteArray> profilePicture() const;
    // Keeps the picture (none removes it) in its file; a failed write leaves the value for this run.
    void setProfilePicture(const std::optional<QByteArray> &picture);
    std::optional<QString> audioOutput() const { return m_settings.audioOutput; }
    // The output picker's choice: none for the default output. The Player switches to it; once
    // that worked the choice is saved (no notification). False when the output cannot play.
    QCoro::Task<bool> chooseAudioOutput(std::optional<QString> outputId);
    Q_INVOKABLE void markWhatsNewSeen();
    Q_INVOKABLE void acceptLegalTerms();
    // The end of the first-run flow. `reusedEmail`: the flow kept an existing address.
    void completeOnboarding(const QString &name, const QString &email, bool reusedEmail,
                            const std::optional<QString> &ageRange, const std::optional<QString> &heardFrom);
    bool greeting() const { return m_greeting; }
    bool showWelcomeGreeting() const { return m_greeting; }
    // The greeting after onboarding has run to its end.
    Q_INVOKABLE void endWelcomeGreeting();

    // Gates. The lock comes before onboarding: a locked app with a password never offers the
    // first-run flow (which would let anyone set a new password), whatever settings.json says.
    bool needsOnboarding();
    bool isLocked();
    bool legalPending();
    bool whatsNewPending();
    QString protectedDataNotice() const { return m_folder.protector() ? m_folder.protector()->shortfallText() : QString(); }
    // The shell's Space action: play or pause, unless a gate covers the app.
    Q_INVOKABLE void togglePlayFromShell();
    // F11: the window bridge turns fullscreen on or off.
    Q_INVOKABLE void toggleFullscreen() { Q_EMIT fullscreenToggleRequested(); }

    // InstallExitHooks: what must be done before the updater ends the app.
    void flushPendingSaves() override { flushPendingSettingsSave(); }
    void endChildProcesses() override;

    // The QML edge: records travel as maps with their JSON keys, points and colours as variants
    // that may be undefined.
    Q_INVOKABLE void showPage(AppNav::AppPage page, const QVariant &origin);
    Q_INVOKABLE void openArtist(const QString &id, const QVariant &colour, const QVariant &origin,
                                const QString &name, const QString &source);
    Q_INVOKABLE void openRelease(const QVariantMap &collection, const QVariant &origin);
    Q_INVOKABLE bool goBack(const QVariant &origin);
    Q_INVOKABLE bool isLiked(const QVariantMap &track) const;
    Q_INVOKABLE void toggleLike(const QVariantMap &track);
    Q_INVOKABLE void setSongHidden(const QVariantMap &track, bool hidden);
    Q_INVOKABLE QString folderNameOf(const QString &id) const { return folderOf(id).value_or(QString()); }
    Q_INVOKABLE void moveToFolder(const QString &id, const QVariant &name);
    Q_INVOKABLE QStringList folderPlaylists(const QString &name) const;
    QVariantMap topEntryMap() const;
    QVariant transitionOriginValue() const;
    QColor backColourValue() const { return m_backColour.value_or(QColor()); }
    QString openFolderName() const { return m_library.openFolder().value_or(QString()); }
    void setOpenFolderName(const QString &name);

Q_SIGNALS:
    void changed();
    void fullscreenToggleRequested();

private:
    void notify() { Q_EMIT changed(); }
    void readSettings(const boost::json::object &settings);
    void wirePlayer();
    void prefetchLyrics();
    void runStartChecks();
    void onSpotifyClientChanged();
    void onSpotifyAccountChanged();
    void refreshLikedModel();
    // A change of library and settings fields, kept only when every file it touches was written;
    // else the fields go back to what the files hold.
    bool commitLibraryChange(const LibraryState &before, const AppSettings &settingsBefore, bool likesChanged);
    bool writeSettingsFile(const AppSettings &settings);
    bool writeLikesFile(const QList<Track> &likes);
    void clearNavStackForPage();

    AppDataFolder m_folder;
    Clock &m_clock;
    AppStoreServices m_services;

    std::unique_ptr<AudiusClient> m_audius;
    std::unique_ptr<PlayerInterface> m_player;
    std::unique_ptr<QualityModelInterface> m_quality;
    std::unique_ptr<SpotifyAccount> m_spotifyAccount;
    // After the account: it asks the account for tokens until it is gone.
    std::unique_ptr<SpotifyPlayback> m_spotifyPlayback;
    std::unique_ptr<LyricsService> m_lyrics;
    QString m_lyricsRequestedFor; // the id of the song whose lyrics were last asked for

    // Settings-backed fields of the store itself (the library's are in m_library).
    AppSettings m_settings;
    LibraryState m_library;

    AppPage m_page = AppPage::Explore;
    QList<NavEntry> m_navStack; // bottom first
    NavKind m_navKind = NavKind::Page;
    std::optional<QPointF> m_transitionOrigin;
    std::optional<QColor> m_backColour;
    bool m_nowPlayingOpen = false;
    QString m_query;

    bool m_privateSession = false;
    bool m_greeting = false;
    bool m_started = false;
    bool m_mixStarted = false;
    bool m_wasSignedIn = false;
    Clock::TimerId m_saveTimer = 0;

    std::unique_ptr<ListenHistory> m_history;
    std::unique_ptr<MetadataService> m_metadata;
    std::unique_ptr<UpdateService> m_updates;
    std::unique_ptr<ChartsService> m_charts;
    std::unique_ptr<ArtistReleaseFetcher> m_releaseFetcher;
    std::unique_ptr<FollowingStore> m_following;
    std::unique_ptr<SpotifyClientInterface> m_spotifyClient;
    bool m_spotifyClientMade = false;
    std::unique_ptr<RecommendationEngineInterface> m_recommendation;
    bool m_recommendationMade = false;
    std::optional<RecommendationSources> m_recommendationSources;
    std::unique_ptr<SeenTracker> m_exploreSeen;
    RadioAppender m_radioAppender;
    std::unique_ptr<AccountSessionInterface> m_accountSession;
    bool m_accountSessionMade = false;
    mutable std::optional<QByteArray> m_profilePicture;
    mutable bool m_profilePictureLoaded = false;
    std::unique_ptr<LibrarySyncInterface> m_librarySync;
    bool m_librarySyncMade = false;
    std::unique_ptr<SecurityState> m_securityState;
    std::unique_ptr<AudiusReleaseSource> m_audiusReleases;
    bool m_audiusReleasesMade = false;

    TrackListModel *m_likedModel = nullptr; // children
    FolderListModel *m_foldersModel = nullptr;
    TrackListModel *m_recentModel = nullptr;
};
