#pragma once

#include "app/store/app_gates.h"
#include "app/store/app_navigation.h"
#include "app/store/discovery.h"
#include "app/store/folder_list_model.h"
#include "app/store/following_store.h"
#include "app/store/library_store.h"
#include "app/store/listening_recorder.h"
#include "app/store/navigation_store.h"
#include "app/store/settings_store.h"
#include "app/store/track_list_model.h"
#include "core/appdata/app_data_folder.h"
#include "platform/protect/data_protector.h"
#include "core/records/collection.h"
#include "core/records/nav_entry_record.h"
#include "core/records/track.h"
#include "core/time/clock.h"

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QStringList>
#include <QVariant>

#include <QCoroTask>

#include <optional>

class AccountSessionInterface;
Q_MOC_INCLUDE("account/session/account_session_interface.h")
class AudioOutputsInterface;
Q_MOC_INCLUDE("platform/audio/audio_outputs_interface.h")
class AudiusClient;
class ChartsServiceInterface;
Q_MOC_INCLUDE("services/charts/charts_service_interface.h")
class FreshDropsInterface;
Q_MOC_INCLUDE("services/charts/fresh_drops_interface.h")
class LibrarySnapshot;
class LibrarySyncInterface;
Q_MOC_INCLUDE("account/sync/library_sync_interface.h")
class ListenHistory;
class LyricsServiceInterface;
Q_MOC_INCLUDE("services/lyrics/lyrics_service_interface.h")
class MetadataService;
class PlayerInterface;
Q_MOC_INCLUDE("player/player_interface.h")
class QualityModelInterface;
Q_MOC_INCLUDE("app/performance/quality_model_interface.h")
class RecommendationEngineInterface;
Q_MOC_INCLUDE("services/recommendations/recommendation_engine_interface.h")
class SecurityStateInterface;
Q_MOC_INCLUDE("account/security/security_state_interface.h")
class SignOutEverywhere;
class SpotifyAccountInterface;
Q_MOC_INCLUDE("spotify/auth/spotify_account_interface.h")
class SpotifyClientInterface;
Q_MOC_INCLUDE("spotify/library/spotify_client_interface.h")
class SpotifyPlayback;
class UpdateServiceInterface;
Q_MOC_INCLUDE("updater/update_service_interface.h")

// The services the store hands to the screens, each as the interface the screens use. The
// composition root makes every one of them once, before the store, and keeps them (and their
// concrete classes) until the store is gone.
struct AppStoreServices {
    AudiusClient *audius = nullptr;
    PlayerInterface *player = nullptr;
    QualityModelInterface *quality = nullptr;
    SpotifyAccountInterface *spotifyAccount = nullptr;
    SpotifyPlayback *spotifyPlayback = nullptr;
    SpotifyClientInterface *spotifyClient = nullptr;
    LyricsServiceInterface *lyrics = nullptr;
    ListenHistory *history = nullptr;
    MetadataService *metadata = nullptr;
    RecommendationEngineInterface *recommendations = nullptr;
    UpdateServiceInterface *updates = nullptr;
    AccountSessionInterface *accountSession = nullptr;
    LibrarySyncInterface *librarySync = nullptr;
    FollowingStore *following = nullptr;
    ChartsServiceInterface *charts = nullptr;
    FreshDropsInterface *freshDrops = nullptr;
    SecurityStateInterface *security = nullptr;
    AudioOutputsInterface *audioOutputs = nullptr;
    // Ends every session: Spotify, the account, the web player, the remembered PC.
    SignOutEverywhere *signOutEverywhere = nullptr;
};

// The parts of the app's state the store is made of; the composition root builds them.
struct AppStoreParts {
    SettingsStore *settings = nullptr;
    LibraryStore *library = nullptr;
    NavigationStore *navigation = nullptr;
    AppGates *gates = nullptr;
    ListeningRecorder *listening = nullptr;
    Discovery *discovery = nullptr;
    LibrarySnapshot *snapshot = nullptr;
};

// The app's state as the screens see it: the navigation, the user's library and settings, the
// gates of the shell, and the services the screens use. Each value is kept by one part (settings,
// library, navigation, gates) and announced by its own signal, so a screen rebuilds only what shows
// the value that changed. `changed` follows every change of the state, for C++ listeners that want
// any of them.
//
// The services reach QML as typed properties of the store, each the interface of the service
// (registered in Tallowen.Core under the service's name): `AppStore.securityState.locked`,
// `AppStore.spotifyAccount.status === SpotifyAccount.Waiting`, `AppStore.charts.trending`, ...
class AppStore : public QObject
{
    Q_OBJECT

    // Navigation
    Q_PROPERTY(AppNav::AppPage page READ page NOTIFY pageChanged)
    Q_PROPERTY(QString pageName READ pageName NOTIFY pageChanged)
    Q_PROPERTY(AppNav::NavKind navKind READ navKind NOTIFY navKindChanged)
    Q_PROPERTY(int navDepth READ navDepth NOTIFY navStackChanged)
    // The artist or release page on top; an empty entry (no key) without one.
    Q_PROPERTY(NavEntryRecord topEntry READ topEntry NOTIFY navStackChanged)
    Q_PROPERTY(QVariant transitionOrigin READ transitionOriginValue NOTIFY transitionOriginChanged)
    Q_PROPERTY(QColor backColour READ backColourValue NOTIFY backColourChanged)
    Q_PROPERTY(bool nowPlayingOpen READ nowPlayingOpen NOTIFY nowPlayingOpenChanged)
    Q_PROPERTY(QString query READ query NOTIFY queryChanged)
    Q_PROPERTY(PlayerInterface *player READ player CONSTANT)

    // Library
    Q_PROPERTY(TrackListModel *likedTracks READ likedTracksModel CONSTANT)
    // Notifies on every change of the likes: a binding that asks isLiked() reads it to follow them.
    Q_PROPERTY(int likedCount READ likedCount NOTIFY likesChanged)
    Q_PROPERTY(QStringList recentSearches READ recentSearches NOTIFY recentSearchesChanged)
    Q_PROPERTY(QStringList pinned READ pinned NOTIFY pinnedChanged)
    Q_PROPERTY(QStringList folderNames READ folderNames NOTIFY foldersChanged)
    Q_PROPERTY(FolderListModel *folders READ foldersModel CONSTANT)
    Q_PROPERTY(TrackListModel *recentTracks READ recentTracksModel CONSTANT)
    Q_PROPERTY(QString openFolder READ openFolderName WRITE setOpenFolderName NOTIFY foldersChanged)
    Q_PROPERTY(int hiddenSongCount READ hiddenSongCount NOTIFY hiddenSongsChanged)
    Q_PROPERTY(bool privateSession READ privateSession WRITE setPrivateSession NOTIFY privateSessionChanged)
    Q_PROPERTY(FollowingStore *following READ followingStorePointer CONSTANT)

    // Settings
    Q_PROPERTY(QString backdrop READ backdrop WRITE setBackdrop NOTIFY backdropChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY reduceMotionChanged)
    Q_PROPERTY(bool pageTransitions READ pageTransitions WRITE setPageTransitions NOTIFY pageTransitionsChanged)
    Q_PROPERTY(QString startPage READ startPage WRITE setStartPage NOTIFY startPageChanged)
    Q_PROPERTY(bool autoplay READ autoplay WRITE setAutoplay NOTIFY autoplayChanged)
    Q_PROPERTY(bool lyricsOpen READ lyricsOpen WRITE setLyricsOpen NOTIFY lyricsOpenChanged)
    Q_PROPERTY(bool welcomed READ welcomed NOTIFY welcomedChanged)
    Q_PROPERTY(QString userName READ userName WRITE setUserName NOTIFY userNameChanged)
    Q_PROPERTY(QString userEmail READ userEmail WRITE setUserEmail NOTIFY userEmailChanged)
    Q_PROPERTY(bool greeting READ greeting NOTIFY greetingChanged)
    Q_PROPERTY(bool showWelcomeGreeting READ greeting NOTIFY greetingChanged)

    // The gates of the shell.
    Q_PROPERTY(bool needsOnboarding READ needsOnboarding NOTIFY needsOnboardingChanged)
    Q_PROPERTY(bool isLocked READ isLocked NOTIFY isLockedChanged)
    Q_PROPERTY(bool legalPending READ legalPending NOTIFY legalPendingChanged)
    Q_PROPERTY(bool whatsNewPending READ whatsNewPending NOTIFY whatsNewPendingChanged)
    Q_PROPERTY(bool started READ started NOTIFY startedChanged)
    // Said once to the user when this run has less than all of its protected data (no key for it,
    // or files only a silent keyring could open); empty otherwise. Fixed for the run.
    Q_PROPERTY(QString protectedDataNotice READ protectedDataNotice CONSTANT)

    // The services.
    Q_PROPERTY(SecurityStateInterface *securityState READ securityStateObject CONSTANT)
    Q_PROPERTY(SpotifyAccountInterface *spotifyAccount READ spotifyAccount CONSTANT)
    Q_PROPERTY(SpotifyClientInterface *spotifyLibrary READ spotifyClient CONSTANT)
    Q_PROPERTY(AccountSessionInterface *accountSession READ accountSession CONSTANT)
    Q_PROPERTY(LibrarySyncInterface *librarySync READ librarySync CONSTANT)
    Q_PROPERTY(UpdateServiceInterface *updates READ updatesObject CONSTANT)
    Q_PROPERTY(ChartsServiceInterface *charts READ chartsService CONSTANT)
    Q_PROPERTY(FreshDropsInterface *freshDrops READ freshDrops CONSTANT)
    Q_PROPERTY(LyricsServiceInterface *lyrics READ lyricsObject CONSTANT)
    Q_PROPERTY(RecommendationEngineInterface *recommendations READ recommendationEngine CONSTANT)
    Q_PROPERTY(QualityModelInterface *quality READ qualityModel CONSTANT)
    Q_PROPERTY(AudioOutputsInterface *audioOutputs READ audioOutputs CONSTANT)

public:
    AppStore(const AppDataFolder &folder, const AppStoreParts &parts, const AppStoreServices &services, Clock &clock,
             QObject *parent = nullptr);
    ~AppStore() override;

    const AppDataFolder &folder() const { return m_folder; }
    Clock &clock() const { return m_clock; }

    // The parts.
    SettingsStore &settingsStore() const { return *m_parts.settings; }
    LibraryStore &libraryStore() const { return *m_parts.library; }
    NavigationStore &navigation() const { return *m_parts.navigation; }
    AppGates &gates() const { return *m_parts.gates; }
    ListeningRecorder &listening() const { return *m_parts.listening; }
    Discovery &discovery() const { return *m_parts.discovery; }
    LibrarySnapshot &snapshot() const { return *m_parts.snapshot; }

    // The services, each made once by the composition root and living as long as the store.
    AudiusClient *audiusClient() const { return m_services.audius; }
    PlayerInterface *player() const { return m_services.player; }
    // The performance mode and the lighter-look prompt.
    QualityModelInterface *qualityModel() const { return m_services.quality; }
    // The Spotify link: its state, the signed-in user, the permissions and the sign-in.
    SpotifyAccountInterface *spotifyAccount() const { return m_services.spotifyAccount; }
    SpotifyPlayback *spotifyPlayback() const { return m_services.spotifyPlayback; }
    // The user's Spotify library, its catalogue lookups and its writes (AppStore.spotifyLibrary).
    SpotifyClientInterface *spotifyClient() const { return m_services.spotifyClient; }
    // The lyrics of songs, looked up and cached.
    LyricsServiceInterface &lyricsService() const { return *m_services.lyrics; }
    ListenHistory &listenHistory() const { return *m_services.history; }
    MetadataService &metadataService() const { return *m_services.metadata; }
    // The made-for-you mix and the Explore feeds (AppStore.recommendations).
    RecommendationEngineInterface *recommendationEngine() const { return m_services.recommendations; }
    // The updater: checks, downloads and installs (AppStore.updates).
    UpdateServiceInterface &updateService() const { return *m_services.updates; }
    // The account server sign-in.
    AccountSessionInterface *accountSession() const { return m_services.accountSession; }
    // The library's sync with the account; none when the session is a test's own without one.
    LibrarySyncInterface *librarySync() const { return m_services.librarySync; }
    FollowingStore &followingStore() const { return *m_services.following; }
    FollowingStore *followingStorePointer() const { return m_services.following; }
    // The Trending page's charts (AppStore.charts).
    ChartsServiceInterface *chartsService() const { return m_services.charts; }
    // The Explore page's fresh-drops ticker fills from it.
    FreshDropsInterface *freshDrops() const { return m_services.freshDrops; }
    // The app lock (AppStore.securityState).
    SecurityStateInterface &securityState() const { return *m_services.security; }
    // The sound outputs and Bluetooth audio devices for the output picker.
    AudioOutputsInterface *audioOutputs() const { return m_services.audioOutputs; }

    bool started() const { return gates().started(); }

    // Navigation
    AppPage page() const { return navigation().page(); }
    QString pageName() const { return AppNav::pageName(page()); }
    NavKind navKind() const { return navigation().navKind(); }
    const QList<NavEntry> &navStack() const { return navigation().navStack(); }
    int navDepth() const { return int(navStack().size()); }
    std::optional<QPointF> transitionOrigin() const { return navigation().transitionOrigin(); }
    std::optional<QColor> backColour() const { return navigation().backColour(); }
    bool nowPlayingOpen() const { return navigation().nowPlayingOpen(); }
    QString query() const { return navigation().query(); }
    void showPage(AppPage page, std::optional<QPointF> origin = std::nullopt) { navigation().showPage(page, origin); }
    void openArtist(const QString &id, std::optional<QColor> colour, std::optional<QPointF> origin, const QString &name,
                    const QString &source)
    {
        navigation().openArtist(id, colour, origin, name, source);
    }
    void openRelease(const Collection &collection, std::optional<QPointF> origin = std::nullopt)
    {
        navigation().openRelease(collection, origin);
    }
    bool goBack(std::optional<QPointF> origin = std::nullopt) { return navigation().goBack(origin); }
    Q_INVOKABLE void openNowPlaying() { navigation().openNowPlaying(); }
    Q_INVOKABLE void closeNowPlaying() { navigation().closeNowPlaying(); }
    // The query shows on Explore and joins the recent searches.
    Q_INVOKABLE void runSearch(const QString &text, bool remember = true);

    // Library
    const LibraryState &library() const { return libraryStore().state(); }
    QList<Track> allLikedTracks() const { return libraryStore().allLikedTracks(); }
    int likedCount() const { return likedTracksModel()->count(); }
    Q_INVOKABLE bool isLiked(const Track &track) const { return libraryStore().isLiked(track); }
    Q_INVOKABLE void toggleLike(const Track &track) { libraryStore().toggleLike(track); }
    // An unlike the user may take back; restoreLike puts the song back where it was.
    LikeRemoval unlike(const Track &track) { return libraryStore().unlike(track); }
    void restoreLike(const LikeRemoval &removal) { libraryStore().restoreLike(removal); }
    Q_INVOKABLE void setSongHidden(const Track &track, bool hidden = true) { libraryStore().setSongHidden(track, hidden); }
    bool isSongHidden(const Track &track) const { return libraryStore().isSongHidden(track); }
    Q_INVOKABLE void clearHiddenSongs() { libraryStore().clearHiddenSongs(); }
    QList<Track> withoutHiddenSongs(const QList<Track> &tracks) const { return libraryStore().withoutHiddenSongs(tracks); }
    QSet<QString> hiddenSongKeys() const { return libraryStore().hiddenSongKeys(); }
    Q_INVOKABLE bool isPinned(const QString &id) const { return library().isPinned(id); }
    Q_INVOKABLE void togglePin(const QString &id) { libraryStore().togglePin(id); }
    std::optional<QString> folderOf(const QString &id) const { return library().folderOf(id); }
    Q_INVOKABLE void createFolder(const QString &name) { libraryStore().createFolder(name); }
    Q_INVOKABLE void deleteFolder(const QString &name) { libraryStore().deleteFolder(name); }
    Q_INVOKABLE void renameFolder(const QString &oldName, const QString &newName) { libraryStore().renameFolder(oldName, newName); }
    void moveToFolder(const QString &id, const std::optional<QString> &name) { libraryStore().moveToFolder(id, name); }
    std::optional<QString> openFolder() const { return library().openFolder(); }
    void setOpenFolder(const std::optional<QString> &name) { libraryStore().setOpenFolder(name); }
    Q_INVOKABLE void clearRecentSearches() { libraryStore().clearRecentSearches(); }
    bool privateSession() const { return libraryStore().privateSession(); }
    void setPrivateSession(bool on) { libraryStore().setPrivateSession(on); }
    QStringList recentSearches() const { return library().recentSearches(); }
    QStringList pinned() const { return library().pinned(); }
    QStringList folderNames() const { return library().folders().names(); }
    int hiddenSongCount() const { return int(library().hiddenSongs().size()); }
    TrackListModel *likedTracksModel() const { return libraryStore().likedModel(); }
    FolderListModel *foldersModel() const { return libraryStore().foldersModel(); }
    TrackListModel *recentTracksModel() const { return listening().recentModel(); }
    QList<Track> recentUniqueTracks() const { return listening().recentUniqueTracks(); }
    // The library as one JSON document, the form it travels in between PCs.
    boost::json::object librarySnapshot() const;
    // Replaces the synchronised parts with the snapshot's; throws when the files could not be written.
    void applyLibrarySnapshot(const boost::json::object &snapshot);

    // Spotify is linked, or is waiting while an earlier link is held.
    bool spotifyUsable() const;
    // Locks the app and forgets this PC at once, then ends the Spotify link, the account session
    // and the web player. None once all is done and the account server confirmed the end of the
    // session (or there was none); else the sentence to show.
    QCoro::Task<std::optional<QString>> signOutEverywhere();

    // Discovery
    QCoro::Task<QList<Track>> generateSongRadio(Track seed, int count = 20)
    {
        return discovery().generateSongRadio(std::move(seed), count);
    }
    QCoro::Task<void> startSongRadio(Track seed) { return discovery().startSongRadio(std::move(seed)); }
    void recordListen(const Track &track, qint64 ms, bool end, const QDateTime &at) { listening().recordListen(track, ms, end, at); }

    // Settings
    const AppSettings &settings() const { return settingsStore().values(); }
    // Everything settings.json gets: the settings with the library's, the Player's and the mode's values.
    AppSettings currentSettings() const { return settingsStore().current(); }
    void saveSettings() { settingsStore().save(); }
    bool settingsSavePending() const { return settingsStore().savePending(); }
    void flushPendingSettingsSave() { settingsStore().flushPendingSave(); }
    QString backdrop() const { return settings().backdrop; }
    void setBackdrop(const QString &themeId) { settingsStore().setBackdrop(themeId); }
    bool reduceMotion() const { return settings().reduceMotion; }
    void setReduceMotion(bool on) { settingsStore().setReduceMotion(on); }
    bool pageTransitions() const { return settings().pageTransitions; }
    void setPageTransitions(bool on) { settingsStore().setPageTransitions(on); }
    QString startPage() const { return settings().startPage; }
    void setStartPage(const QString &pageName) { settingsStore().setStartPage(pageName); }
    bool autoplay() const;
    void setAutoplay(bool on);
    bool lyricsOpen() const { return settings().lyricsOpen; }
    void setLyricsOpen(bool on) { settingsStore().setLyricsOpen(on); }
    bool welcomed() const { return settings().welcomed; }
    QString userName() const { return settings().userName; }
    void setUserName(const QString &name) { settingsStore().setUserName(name); }
    QString userEmail() const { return settings().userEmail; }
    void setUserEmail(const QString &email) { settingsStore().setUserEmail(email); }
    // The profile picture's bytes, loaded from its protected file on the first read.
    std::optional<QByteArray> profilePicture() const;
    // Keeps the picture (none removes it) in its file; a failed write leaves the value for this run.
    void setProfilePicture(const std::optional<QByteArray> &picture);
    std::optional<QString> audioOutput() const { return settings().audioOutput; }
    // The output picker's choice: none for the default output. The Player switches to it; once
    // that worked the choice is saved (no announcement). False when the output cannot play.
    QCoro::Task<bool> chooseAudioOutput(std::optional<QString> outputId);
    Q_INVOKABLE void markWhatsNewSeen() { settingsStore().markWhatsNewSeen(); }
    Q_INVOKABLE void acceptLegalTerms() { settingsStore().acceptLegalTerms(); }
    // The end of the first-run flow. `reusedEmail`: the flow kept an existing address.
    void completeOnboarding(const QString &name, const QString &email, bool reusedEmail,
                            const std::optional<QString> &ageRange, const std::optional<QString> &heardFrom);
    bool greeting() const { return gates().greeting(); }
    bool showWelcomeGreeting() const { return gates().greeting(); }
    // The greeting after onboarding has run to its end.
    Q_INVOKABLE void endWelcomeGreeting() { gates().setGreeting(false); }

    // Gates
    bool needsOnboarding() const { return gates().needsOnboarding(); }
    bool isLocked() const { return gates().isLocked(); }
    bool legalPending() const { return gates().legalPending(); }
    bool whatsNewPending() const { return gates().whatsNewPending(); }
    QString protectedDataNotice() const { return m_folder.protector() ? m_folder.protector()->shortfallText() : QString(); }
    // The shell's Space action: play or pause, unless a gate covers the app.
    Q_INVOKABLE void togglePlayFromShell();
    // F11: the window bridge turns fullscreen on or off.
    Q_INVOKABLE void toggleFullscreen() { Q_EMIT fullscreenToggleRequested(); }

    // The QML edge: points and colours travel as variants that may be undefined.
    Q_INVOKABLE void showPage(AppNav::AppPage page, const QVariant &origin);
    Q_INVOKABLE void openArtist(const QString &id, const QVariant &colour, const QVariant &origin,
                                const QString &name, const QString &source);
    Q_INVOKABLE void openRelease(const Collection &collection, const QVariant &origin);
    Q_INVOKABLE bool goBack(const QVariant &origin);
    Q_INVOKABLE QString folderNameOf(const QString &id) const { return folderOf(id).value_or(QString()); }
    Q_INVOKABLE void moveToFolder(const QString &id, const QVariant &name);
    Q_INVOKABLE QStringList folderPlaylists(const QString &name) const;
    NavEntryRecord topEntry() const;
    QVariant transitionOriginValue() const;
    QColor backColourValue() const { return backColour().value_or(QColor()); }
    QString openFolderName() const { return openFolder().value_or(QString()); }
    void setOpenFolderName(const QString &name);

Q_SIGNALS:
    void pageChanged();
    void navKindChanged();
    void navStackChanged();
    void transitionOriginChanged();
    void backColourChanged();
    void nowPlayingOpenChanged();
    void queryChanged();
    void recentSearchesChanged();
    void pinnedChanged();
    void foldersChanged();
    void hiddenSongsChanged();
    void likesChanged();
    void privateSessionChanged();
    void backdropChanged();
    void reduceMotionChanged();
    void pageTransitionsChanged();
    void startPageChanged();
    void autoplayChanged();
    void lyricsOpenChanged();
    void welcomedChanged();
    void userNameChanged();
    void userEmailChanged();
    void profilePictureChanged();
    void greetingChanged();
    void needsOnboardingChanged();
    void isLockedChanged();
    void legalPendingChanged();
    void whatsNewPendingChanged();
    void startedChanged();
    void historyChanged();
    // After any change of the state above, once per change.
    void changed();
    void fullscreenToggleRequested();

private:
    // One operation that changes several parts announces `changed` once, at its end.
    class Batch
    {
    public:
        explicit Batch(AppStore &store);
        ~Batch();

    private:
        AppStore &m_store;
    };

    // The QML faces of the services that C++ reaches by reference.
    SecurityStateInterface *securityStateObject() const { return m_services.security; }
    UpdateServiceInterface *updatesObject() const { return m_services.updates; }
    LyricsServiceInterface *lyricsObject() const { return m_services.lyrics; }

    void forwardSignals();
    void announceChange();

    AppDataFolder m_folder;
    AppStoreParts m_parts;
    AppStoreServices m_services;
    Clock &m_clock;
    mutable std::optional<QByteArray> m_profilePicture;
    mutable bool m_profilePictureLoaded = false;
    int m_batchDepth = 0;
    bool m_batchChanged = false;
};
