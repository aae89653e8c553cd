#include "app/store/app_store.h"

#include "account/security/sign_out_everywhere.h"

#include "account/profile/profile_picture.h"
#include "account/security/security_state_interface.h"
#include "app/performance/quality_model_interface.h"
#include "app/store/library_snapshot.h"
#include "platform/audio/audio_devices.h"
#include "player/player_interface.h"
#include "spotify/auth/spotify_account_interface.h"
#include "spotify/library/spotify_client_interface.h"

#include <QPointer>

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

AppStore::AppStore(const AppDataFolder &folder, const AppStoreParts &parts, const AppStoreServices &services, Clock &clock,
                   QObject *parent)
    : QObject(parent)
    , m_folder(folder)
    , m_parts(parts)
    , m_services(services)
    , m_clock(clock)
{
    forwardSignals();
}

AppStore::~AppStore() = default;

void AppStore::forwardSignals()
{
    NavigationStore *nav = m_parts.navigation;
    connect(nav, &NavigationStore::pageChanged, this, &AppStore::pageChanged);
    connect(nav, &NavigationStore::navKindChanged, this, &AppStore::navKindChanged);
    connect(nav, &NavigationStore::navStackChanged, this, &AppStore::navStackChanged);
    connect(nav, &NavigationStore::transitionOriginChanged, this, &AppStore::transitionOriginChanged);
    connect(nav, &NavigationStore::backColourChanged, this, &AppStore::backColourChanged);
    connect(nav, &NavigationStore::nowPlayingOpenChanged, this, &AppStore::nowPlayingOpenChanged);
    connect(nav, &NavigationStore::queryChanged, this, &AppStore::queryChanged);
    connect(nav, &NavigationStore::navigated, this, &AppStore::announceChange);

    LibraryStore *library = m_parts.library;
    connect(library, &LibraryStore::likesChanged, this, &AppStore::likesChanged);
    connect(library, &LibraryStore::hiddenSongsChanged, this, &AppStore::hiddenSongsChanged);
    connect(library, &LibraryStore::pinnedChanged, this, &AppStore::pinnedChanged);
    connect(library, &LibraryStore::foldersChanged, this, &AppStore::foldersChanged);
    connect(library, &LibraryStore::recentSearchesChanged, this, &AppStore::recentSearchesChanged);
    connect(library, &LibraryStore::privateSessionChanged, this, &AppStore::privateSessionChanged);
    connect(library, &LibraryStore::changed, this, &AppStore::announceChange);

    SettingsStore *settings = m_parts.settings;
    connect(settings, &SettingsStore::backdropChanged, this, &AppStore::backdropChanged);
    connect(settings, &SettingsStore::reduceMotionChanged, this, &AppStore::reduceMotionChanged);
    connect(settings, &SettingsStore::pageTransitionsChanged, this, &AppStore::pageTransitionsChanged);
    connect(settings, &SettingsStore::startPageChanged, this, &AppStore::startPageChanged);
    connect(settings, &SettingsStore::autoplayChanged, this, &AppStore::autoplayChanged);
    connect(settings, &SettingsStore::lyricsOpenChanged, this, &AppStore::lyricsOpenChanged);
    connect(settings, &SettingsStore::userNameChanged, this, &AppStore::userNameChanged);
    connect(settings, &SettingsStore::userEmailChanged, this, &AppStore::userEmailChanged);
    connect(settings, &SettingsStore::gatesChanged, this, &AppStore::welcomedChanged);
    connect(settings, &SettingsStore::changed, this, &AppStore::announceChange);

    AppGates *gates = m_parts.gates;
    connect(gates, &AppGates::needsOnboardingChanged, this, &AppStore::needsOnboardingChanged);
    connect(gates, &AppGates::isLockedChanged, this, &AppStore::isLockedChanged);
    connect(gates, &AppGates::legalPendingChanged, this, &AppStore::legalPendingChanged);
    connect(gates, &AppGates::whatsNewPendingChanged, this, &AppStore::whatsNewPendingChanged);
    connect(gates, &AppGates::greetingChanged, this, &AppStore::greetingChanged);
    connect(gates, &AppGates::startedChanged, this, &AppStore::startedChanged);
    connect(gates, &AppGates::greetingChanged, this, &AppStore::announceChange);
    connect(gates, &AppGates::startedChanged, this, &AppStore::announceChange);

    connect(m_parts.listening, &ListeningRecorder::listened, this, &AppStore::historyChanged);
    connect(m_parts.listening, &ListeningRecorder::listened, this, &AppStore::announceChange);
    // The lock's every change can open or close a gate.
    if (m_services.security)
        connect(m_services.security, &SecurityStateInterface::changed, this, &AppStore::announceChange);
    if (m_services.quality)
        connect(m_services.quality, &QualityModelInterface::changed, this, &AppStore::announceChange);
    // A change of the Spotify library reaches the store through the likes it brings.
    if (m_services.following)
        connect(m_services.following, &FollowingStore::changed, this, &AppStore::announceChange);
}

void AppStore::announceChange()
{
    if (m_batchDepth > 0)
        m_batchChanged = true;
    else
        Q_EMIT changed();
}

AppStore::Batch::Batch(AppStore &store)
    : m_store(store)
{
    ++m_store.m_batchDepth;
}

AppStore::Batch::~Batch()
{
    if (--m_store.m_batchDepth == 0 && m_store.m_batchChanged) {
        m_store.m_batchChanged = false;
        Q_EMIT m_store.changed();
    }
}

void AppStore::runSearch(const QString &text, bool remember)
{
    const Batch batch(*this);
    const QString query = text.trimmed();
    if (!query.isEmpty() && remember)
        libraryStore().rememberSearch(query);
    navigation().showSearch(query);
}

boost::json::object AppStore::librarySnapshot() const
{
    return snapshot().build();
}

void AppStore::applyLibrarySnapshot(const boost::json::object &value)
{
    snapshot().apply(value);
}

QCoro::Task<std::optional<QString>> AppStore::signOutEverywhere()
{
    if (!m_services.signOutEverywhere) {
        // A store without the parts to end (a test's own): the lock's side is all there is.
        securityState().signOutEverywhere();
        co_return std::nullopt;
    }
    QCoro::Task<std::optional<QString>> running = m_services.signOutEverywhere->run();
    co_return co_await std::move(running);
}

bool AppStore::spotifyUsable() const
{
    return m_services.spotifyAccount && m_services.spotifyAccount->isConnected();
}

bool AppStore::autoplay() const
{
    return player() ? player()->autoplay() : settings().autoplay;
}

void AppStore::setAutoplay(bool on)
{
    if (player())
        player()->setAutoplay(on);
    settingsStore().setAutoplay(on);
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
    Q_EMIT profilePictureChanged();
    announceChange();
}

QCoro::Task<bool> AppStore::chooseAudioOutput(std::optional<QString> outputId)
{
    QPointer<AppStore> self(this);
    bool ok = true;
    if (PlayerInterface *playing = player()) {
        auto selecting = playing->selectOutputById(outputId);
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
    settingsStore().setAudioOutput(outputId);
    co_return true;
}

void AppStore::completeOnboarding(const QString &name, const QString &email, bool reusedEmail,
                                  const std::optional<QString> &ageRange, const std::optional<QString> &heardFrom)
{
    const Batch batch(*this);
    // The greeting is set first, so What's new does not show under it for a moment.
    gates().setGreeting(!settings().reduceMotion);
    settingsStore().completeOnboarding(name, email, reusedEmail, ageRange, heardFrom);
    gates().setOnboardingHeld(false);
}

void AppStore::togglePlayFromShell()
{
    if (gates().blocksPlayback() || !player())
        return;
    player()->togglePlay();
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

void AppStore::openRelease(const Collection &collection, const QVariant &origin)
{
    openRelease(collection, pointFrom(origin));
}

bool AppStore::goBack(const QVariant &origin)
{
    return goBack(pointFrom(origin));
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
    return library().folders().idsOf(name).value_or(QStringList());
}

NavEntryRecord AppStore::topEntry() const
{
    return navStack().isEmpty() ? NavEntryRecord() : NavEntryRecord(navStack().last());
}

QVariant AppStore::transitionOriginValue() const
{
    const auto origin = transitionOrigin();
    return origin ? QVariant(*origin) : QVariant();
}

void AppStore::setOpenFolderName(const QString &name)
{
    setOpenFolder(name.isEmpty() ? std::nullopt : std::optional<QString>(name));
}
