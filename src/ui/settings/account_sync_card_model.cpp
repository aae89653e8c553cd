/*
 * Turns the state of an account session and a library sync into the texts and flags of a settings
 * card. It keeps no copy of that state: each getter asks the two objects anew, and their signals
 * are passed on as one changed signal that makes bindings read again. Either object may be
 * missing, in which case the getters fall back to signed-out or neutral values and the actions do
 * nothing.
 */
#include "account_sync_card_model.h"

#include "ui/kit/env/kit_context.h"
#include "ui/kit/env/ui_task_guard.h"

AccountSyncCardModel::AccountSyncCardModel(QObject *parent)
    : QObject(parent)
{
}

AccountSyncCardModel::AccountSyncCardModel(Clock &clock, QObject *parent)
    : QObject(parent)
    , m_clock(&clock)
{
}

void AccountSyncCardModel::setSession(AccountSessionInterface *session)
{
    if (session == m_session)
        return;
    // Without this, a replaced session would go on triggering updates of the card.
    if (m_session)
        disconnect(m_session, nullptr, this, nullptr);
    m_session = session;
    if (m_session)
        connect(m_session, &AccountSessionInterface::changed, this, &AccountSyncCardModel::changed);
    Q_EMIT changed();
}

void AccountSyncCardModel::setSync(LibrarySyncInterface *sync)
{
    if (sync == m_sync)
        return;
    if (m_sync)
        disconnect(m_sync, nullptr, this, nullptr);
    m_sync = sync;
    if (m_sync) {
        // Three separate signals feed the same one, since the status text depends on the running
        // flag, the last time and the error together.
        connect(m_sync, &LibrarySyncInterface::syncingChanged, this, &AccountSyncCardModel::changed);
        connect(m_sync, &LibrarySyncInterface::lastSyncAtChanged, this, &AccountSyncCardModel::changed);
        connect(m_sync, &LibrarySyncInterface::syncErrorChanged, this, &AccountSyncCardModel::changed);
    }
    Q_EMIT changed();
}

qint64 AccountSyncCardModel::nowMs() const
{
    // The kit's clock is looked up at each call rather than in the constructor, so the model can
    // be built before it belongs to an engine.
    return m_clock ? m_clock->nowMs() : KitContext::clockOf(this).nowMs();
}

AccountSessionInterface::Status AccountSyncCardModel::view() const
{
    return m_session ? m_session->sessionStatus() : AccountSessionInterface::Status::SignedOut;
}

QString AccountSyncCardModel::message() const
{
    return m_session ? m_session->messageText() : QString();
}

QString AccountSyncCardModel::waitingText() const
{
    return QStringLiteral("A sign-in link went to ") + (m_session ? m_session->pendingEmailText() : QString())
        + QStringLiteral(". Open it on this PC and Tallowen signs in by itself. (It can take a minute; check Spam too.)");
}

QString AccountSyncCardModel::signedInTitle() const
{
    return QStringLiteral("Signed in as ") + (m_session ? m_session->emailText() : QString());
}

bool AccountSyncCardModel::syncing() const
{
    return m_sync && m_sync->syncing();
}

bool AccountSyncCardModel::statusIsError() const
{
    // Tests the same error that statusText shows ahead of anything else, so the flag and the
    // sentence agree.
    return m_sync && m_sync->syncError().has_value();
}

QString AccountSyncCardModel::statusText() const
{
    // The order sets the priority: an error hides a running sync, and a running sync hides the
    // time of the last one. With none of these, or no sync object, the general sentence below is
    // used.
    if (m_sync) {
        if (const std::optional<QString> error = m_sync->syncError())
            return *error;
        if (m_sync->syncing())
            return QStringLiteral("Syncing your library…");
        if (const std::optional<QDateTime> last = m_sync->lastSyncAt()) {
            return QStringLiteral("Library synced ") + timeAgoText(last->toMSecsSinceEpoch(), nowMs())
                + QStringLiteral(". Likes, pins, folders and followed artists match on every PC you sign in on.");
        }
    }
    return QStringLiteral("Your likes, pins, folders and followed artists sync between your PCs.");
}

// Whole units are counted by integer division, which drops the remainder. 59,999 ms gives 0
// minutes and "just now"; 5,400,000 ms is 90 minutes, so it passes the minute test, has 0 days and
// reads "1 h ago".
QString AccountSyncCardModel::timeAgoText(qint64 timeMs, qint64 nowMs)
{
    const qint64 ms = nowMs - timeMs;
    const qint64 minutes = ms / 60'000;
    // A time ahead of the clock gives a negative difference and lands here as well.
    if (minutes < 1)
        return QStringLiteral("just now");
    if (minutes < 60)
        return QString::number(minutes) + QStringLiteral(" min ago");
    const qint64 days = ms / 86'400'000;
    if (days >= 1)
        return QString::number(days) + QStringLiteral(" days ago");
    return QString::number(ms / 3'600'000) + QStringLiteral(" h ago");
}

void AccountSyncCardModel::signIn(const QString &address)
{
    if (m_session)
        UiTaskGuard::start(m_session->signInWithEmailLink(address), QStringLiteral("Signing in to the account"));
}

void AccountSyncCardModel::cancel()
{
    if (m_session)
        m_session->cancelPendingSignIn();
}

void AccountSyncCardModel::signOut()
{
    if (m_session)
        m_session->signOut(std::nullopt);
}

void AccountSyncCardModel::syncNow()
{
    // A sync that is already running is not asked to start again.
    if (m_sync && !m_sync->syncing())
        m_sync->syncNow();
}
