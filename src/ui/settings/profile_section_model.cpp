/*
 * Gathers the store, the app lock's state and the Spotify objects into the texts, flags and
 * figures of the profile section, and takes its edits back to the store. Most getters read the
 * store afresh, so the model keeps only errors, running flags and the "Saved" mark, and relays the
 * sources' signals as its own `changed`. A Gmail change runs in two steps, begin and end, with a
 * flag held between them. A photo pick runs as a coroutine that may outlast the model.
 */
#include "profile_section_model.h"

#include "account/security/input_rules.h"
#include "account/security/security_state_interface.h"
#include "app/bridge/photo_pick_error.h"
#include "app/store/app_store.h"
#include "core/time/month_names.h"
#include "services/stats/listen_history.h"
#include "spotify/auth/spotify_account_interface.h"
#include "spotify/library/spotify_client_interface.h"
#include "ui/core/app_context.h"
#include "ui/core/window_controls.h"
#include "ui/kit/env/kit_context.h"
#include "ui/kit/env/ui_task_guard.h"

#include <QQmlEngine>

#include <cmath>

ProfileSectionModel::ProfileSectionModel(QObject *parent)
    : QObject(parent)
{
}

ProfileSectionModel::ProfileSectionModel(Clock &clock, QObject *parent)
    : QObject(parent)
    , m_clock(&clock)
{
}

ProfileSectionModel::~ProfileSectionModel()
{
    // A non-zero id means the timer is still pending, as its callback resets the id. The clock is
    // held by plain pointer, so it must outlive this model.
    if (m_savedTimer && m_clock)
        m_clock->cancel(m_savedTimer);
}

void ProfileSectionModel::componentComplete()
{
    // A picker set before completion stays; the window's own is just the default.
    if (m_picker)
        return;
    if (QQmlEngine *engine = qmlEngine(this)) {
        // The picker is kept and run later, when the window controls may be gone. The tracked
        // pointer then turns the pick into "nothing chosen".
        QPointer<WindowControls> controls = &AppContext::of(*engine).windowControls();
        m_picker = [controls](QString title) -> QCoro::Task<std::optional<QByteArray>> {
            if (!controls)
                co_return std::nullopt;
            QCoro::Task<std::optional<QByteArray>> picking = controls->pickCover(std::move(title));
            co_return co_await std::move(picking);
        };
    }
}

Clock &ProfileSectionModel::clock()
{
    // Looked up on first use and then kept, so the timer is cancelled on the same clock that
    // started it.
    if (!m_clock)
        m_clock = &KitContext::clockOf(this);
    return *m_clock;
}

void ProfileSectionModel::setStore(AppStore *store)
{
    if (store == m_store)
        return;
    // The old store and its Spotify objects are let go first, or their changes would still refresh
    // a section that shows another store.
    if (m_store) {
        disconnect(m_store, nullptr, this, nullptr);
        if (m_store->spotifyAccount())
            disconnect(m_store->spotifyAccount(), nullptr, this, nullptr);
        if (m_store->spotifyClient())
            disconnect(m_store->spotifyClient(), nullptr, this, nullptr);
    }
    m_store = store;
    if (m_store) {
        connect(m_store, &AppStore::changed, this, &ProfileSectionModel::changed);
        connect(m_store, &AppStore::profilePictureChanged, this, &ProfileSectionModel::changed);
        connect(m_store, &AppStore::historyChanged, this, &ProfileSectionModel::changed);
        connect(m_store, &AppStore::likesChanged, this, &ProfileSectionModel::changed);
        if (m_store->spotifyAccount())
            connect(m_store->spotifyAccount(), &SpotifyAccountInterface::changed, this, &ProfileSectionModel::changed);
        if (m_store->spotifyClient())
            connect(m_store->spotifyClient(), &SpotifyClientInterface::changed, this, &ProfileSectionModel::changed);
        // A stored address is checked at once, so its problem shows before any typing. An empty
        // one counts as not given yet, not as a mistake.
        const QString stored = m_store->userEmail();
        m_gmailError = stored.isEmpty() ? QString() : gmailAddressProblem(stored).value_or(QString());
    }
    Q_EMIT storeChanged();
    Q_EMIT changed();
}

QString ProfileSectionModel::userName() const
{
    return m_store ? m_store->userName() : QString();
}

QString ProfileSectionModel::userEmail() const
{
    return m_store ? m_store->userEmail() : QString();
}

QString ProfileSectionModel::displayName() const
{
    const QString name = userName();
    return name.isEmpty() ? QStringLiteral("Your profile") : name;
}

QString ProfileSectionModel::emailLine() const
{
    const QString email = userEmail();
    return email.isEmpty() ? QStringLiteral("No Gmail address yet") : email;
}

bool ProfileSectionModel::gmailVerified() const
{
    const QString email = userEmail();
    return m_store && !email.isEmpty() && m_store->securityState().isVerifiedEmail(email);
}

bool ProfileSectionModel::spotifyConnected() const
{
    return m_store && m_store->spotifyAccount() && m_store->spotifyAccount()->isConnected();
}

QString ProfileSectionModel::spotifyText() const
{
    // This check also covers the store and account pointers used below.
    if (!spotifyConnected())
        return QStringLiteral("Spotify not connected");
    const std::optional<SpotifyProfile> profile = m_store->spotifyAccount()->profile();
    // A missing profile and an empty display name end the same way, as "Connected".
    const QString name = profile ? profile->displayName : QString();
    return QStringLiteral("Spotify · ") + (name.isEmpty() ? QStringLiteral("Connected") : name);
}

bool ProfileSectionModel::twoStepOn() const
{
    return m_store && m_store->securityState().twoStep();
}

QString ProfileSectionModel::memberSince() const
{
    if (!m_store)
        return QString();
    std::optional<QDateTime> firstListen;
    const QList<ListenEvent> &events = m_store->listenHistory().events();
    // Takes the first event as the earliest listen, so it relies on the history being ordered
    // oldest first.
    if (!events.isEmpty())
        firstListen = events.first().at;
    return memberSinceText(m_store->settings().joinedAt, firstListen);
}

QString ProfileSectionModel::memberSinceText(const std::optional<QDateTime> &joinedAt,
                                             const std::optional<QDateTime> &firstListen, const QTimeZone &zone)
{
    // An invalid join time counts as none and falls back to the first listen.
    const std::optional<QDateTime> since = joinedAt && joinedAt->isValid() ? joinedAt : firstListen;
    if (!since || !since->isValid())
        return QString();
    // The zone is applied before the month is taken: 31 October 23:30 UTC reads as November in a
    // zone one hour ahead.
    const QDate date = since->toTimeZone(zone).date();
    return QStringLiteral("Member since ") + monthAbbreviation(date.month()) + QLatin1Char(' ')
        + QString::number(date.year());
}

bool ProfileSectionModel::hasPicture() const
{
    return m_store && m_store->profilePicture().has_value();
}

QString ProfileSectionModel::photoActionText() const
{
    return hasPicture() ? QStringLiteral("Change photo") : QStringLiteral("Add a photo");
}

int ProfileSectionModel::likedCount() const
{
    return m_store ? int(m_store->allLikedTracks().size()) : 0;
}

int ProfileSectionModel::playlistCount() const
{
    return m_store && m_store->spotifyClient() ? int(m_store->spotifyClient()->playlists().size()) : 0;
}

int ProfileSectionModel::songsPlayed() const
{
    return m_store ? int(m_store->listenHistory().events().size()) : 0;
}

// Adds up the events on each read. Without a store the total stays 0 and reads "0 min".
QString ProfileSectionModel::listened() const
{
    qint64 total = 0;
    if (m_store) {
        for (const ListenEvent &event : m_store->listenHistory().events())
            total += event.ms;
    }
    return listenedText(total);
}

QString ProfileSectionModel::listenedText(qint64 ms)
{
    // Rounded from the milliseconds themselves, halves away from zero: 2.35 h reads 2.4 h.
    const double hours = double(ms) / 3'600'000.0;
    if (hours >= 10)
        return QString::number(std::llround(hours)) + QStringLiteral(" h");
    // Rounds in whole tenths of an hour: 8,460,000 ms / 360,000 is 23.5, which rounds to 24 and
    // prints as 2.4.
    if (hours >= 1)
        return QString::number(double(std::llround(double(ms) / 360'000.0)) / 10.0, 'f', 1) + QStringLiteral(" h");
    return QString::number(std::llround(double(ms) / 60'000.0)) + QStringLiteral(" min");
}

bool ProfileSectionModel::commitUserName(const QString &text)
{
    if (!m_store)
        return false;
    const QString name = text.trimmed();
    const std::optional<QString> problem = usernameProblem(name);
    m_userNameError = problem.value_or(QString());
    // An unchanged name is not stored and shows no "Saved", but the signal still goes out because
    // an earlier error may just have been cleared.
    if (problem || name == m_store->userName()) {
        Q_EMIT changed();
        return false;
    }
    m_store->setUserName(name);
    // Sends `changed` itself, which also carries the cleared error to the field.
    showSaved();
    return true;
}

QString ProfileSectionModel::beginGmailChange(const QString &text)
{
    if (!m_store)
        return QString();
    const std::optional<QString> problem = gmailAddressProblem(text);
    m_gmailError = problem.value_or(QString());
    // Sent before the outcome is decided, so the error line appears or disappears on every path
    // below.
    Q_EMIT changed();
    if (problem)
        return QString();
    const QString address = text.trimmed().toLower();
    if (address == m_store->userEmail() || m_gmailChangeRunning)
        return QString();
    // From here further changes are refused until endGmailChange() runs, so a caller that receives
    // an address must call it however the dialog closes.
    m_gmailChangeRunning = true;
    Q_EMIT changed();
    return address;
}

void ProfileSectionModel::endGmailChange(bool confirmed)
{
    // A close without a running change is ignored, so a second call neither shows "Saved" nor
    // resets the field.
    if (!m_gmailChangeRunning)
        return;
    m_gmailChangeRunning = false;
    if (confirmed)
        showSaved();
    else
        Q_EMIT gmailFieldReset(userEmail());
    Q_EMIT changed();
}

void ProfileSectionModel::showSaved()
{
    Clock &timers = clock();
    // Restarts the full time. Without the cancel, a save 1000 ms after another would lose its mark
    // after 600 ms, when the first timer fires.
    if (m_savedTimer)
        timers.cancel(m_savedTimer);
    m_saved = true;
    Q_EMIT changed();
    m_savedTimer = timers.singleShot(SavedMarkMs, this, [this] {
        // Cleared so that neither the next save nor the destructor cancels a timer that has
        // already fired.
        m_savedTimer = 0;
        m_saved = false;
        Q_EMIT changed();
    });
}

void ProfileSectionModel::pickPicture()
{
    // One pick at a time: the busy flag stays set until runPick() finishes.
    if (m_photoBusy || !m_store || !m_picker)
        return;
    m_photoBusy = true;
    m_photoError.clear();
    Q_EMIT changed();
    UiTaskGuard::start(runPick(), QStringLiteral("Choosing a profile picture"));
}

QCoro::Task<void> ProfileSectionModel::runPick()
{
    // The model can be destroyed while the picker is open. This local lives in the coroutine's
    // frame, so it can still be asked after the wait.
    const QPointer<ProfileSectionModel> self(this);
    std::optional<QByteArray> picture;
    QString error;
    bool failed = false;
    try {
        QCoro::Task<std::optional<QByteArray>> picking = m_picker(pickerTitle());
        picture = co_await std::move(picking);
    } catch (const PhotoPickError &pickError) {
        error = pickError.sentence();
        failed = true;
    } catch (...) {
        // Said by no sentence of the picker's: the pick just ends.
        failed = true;
    }
    // Has to come before any member is touched, the busy flag included.
    if (!self)
        co_return;
    m_photoBusy = false;
    // An empty result means nothing was chosen and must not reach the store, where storing no
    // value is how removePicture() removes the photo. The store is checked again because it may
    // have gone during the wait.
    if (!failed && picture && m_store)
        m_store->setProfilePicture(picture);
    // Stays empty after a cancelled pick and after a failure that brought no sentence.
    m_photoError = error;
    Q_EMIT changed();
}

void ProfileSectionModel::removePicture()
{
    if (m_store && hasPicture())
        m_store->setProfilePicture(std::nullopt);
}

void ProfileSectionModel::showStats()
{
    if (m_store)
        m_store->showPage(AppPage::Stats);
}
