/*
 * Presents the app lock's state as the rows of the security section: password, Gmail, two-step
 * sign-in, this PC and the activity log. Apart from the address, which is handed in separately,
 * the getters ask the lock on each read, and the lock's `changed` signal is passed on so that
 * bindings read again. Without a lock, the getters answer as if nothing were set up. The actions
 * check the same conditions as the getters before they call the lock.
 */
#include "security_section_model.h"

#include "security_activity_texts.h"
#include "security_forms.h"

#include "ui/kit/env/kit_context.h"

#include <QVariantMap>

SecuritySectionModel::SecuritySectionModel(QObject *parent)
    : QObject(parent)
{
}

// The clock is kept by pointer, not owned, and must outlive the model.
SecuritySectionModel::SecuritySectionModel(Clock &clock, QObject *parent)
    : QObject(parent)
    , m_clock(&clock)
{
}

void SecuritySectionModel::setSecurity(SecurityStateInterface *security)
{
    if (security == m_security)
        return;
    // Without this, the previous lock would go on refreshing a section that no longer shows it.
    if (m_security)
        disconnect(m_security, nullptr, this, nullptr);
    m_security = security;
    if (m_security)
        connect(m_security, &SecurityStateInterface::changed, this, &SecuritySectionModel::changed);
    Q_EMIT securityChanged();
    Q_EMIT changed();
}

void SecuritySectionModel::setUserEmail(const QString &address)
{
    // Normalised before the comparison, so a change of case or outer blanks sends no signal, and
    // the lock is asked about one spelling.
    const QString normal = address.trimmed().toLower();
    if (normal == m_userEmail)
        return;
    m_userEmail = normal;
    Q_EMIT changed();
}

qint64 SecuritySectionModel::nowMs() const
{
    // Without a clock of its own, the model asks the kit on each call and keeps nothing.
    return m_clock ? m_clock->nowMs() : KitContext::clockOf(this).nowMs();
}

bool SecuritySectionModel::hasPassword() const
{
    return m_security && m_security->hasPassword();
}

QString SecuritySectionModel::passwordSubtitle() const
{
    return hasPassword() ? QStringLiteral("Asked for each time Tallowen opens.") : QStringLiteral("Not set yet.");
}

QString SecuritySectionModel::passwordAction() const
{
    return hasPassword() ? QStringLiteral("Change") : QStringLiteral("Set a password");
}

bool SecuritySectionModel::gmailVerified() const
{
    // The lock is asked about this exact address, so entering another one makes the section read
    // "not verified" until that one is proved.
    return !m_userEmail.isEmpty() && m_security && m_security->isVerifiedEmail(m_userEmail);
}

QString SecuritySectionModel::gmailTitle() const
{
    return gmailVerified() ? QStringLiteral("Gmail verified") : QStringLiteral("Gmail not verified");
}

QString SecuritySectionModel::gmailSubtitle() const
{
    if (m_userEmail.isEmpty())
        return QStringLiteral("No Gmail address yet.");
    const QString masked = SecurityForms::maskEmail(m_userEmail);
    if (gmailVerified())
        return masked;
    return masked + QStringLiteral(" — a code proves it’s yours (and lets you reset the password).");
}

bool SecuritySectionModel::canVerifyGmail() const
{
    // Not simply the opposite of gmailVerified(): with no address there is nothing to send a code
    // to, and both are false.
    return !m_userEmail.isEmpty() && !gmailVerified();
}

bool SecuritySectionModel::twoStepOn() const
{
    return m_security && m_security->twoStep();
}

bool SecuritySectionModel::twoStepEnabled() const
{
    // Once on it can always be turned off, also after the Gmail stopped being the verified one.
    return hasPassword() && (gmailVerified() || twoStepOn());
}

QString SecuritySectionModel::twoStepSubtitle() const
{
    // Comes first because two-step can be on while the Gmail is unverified; the last line would
    // then ask for a step that turning it off does not need.
    if (twoStepOn())
        return QStringLiteral("On: after the password, a code from your Gmail.");
    if (gmailVerified())
        return QStringLiteral("Like Spotify: a code from your Gmail after the password.");
    return QStringLiteral("Verify your Gmail first to turn this on.");
}

bool SecuritySectionModel::pcRemembered() const
{
    return m_security && m_security->isPcRemembered();
}

QString SecuritySectionModel::pcTitle() const
{
    return pcRemembered() ? QStringLiteral("This PC is remembered") : QStringLiteral("Not remembered on this PC");
}

QString SecuritySectionModel::pcSubtitle() const
{
    return pcRemembered() ? QStringLiteral("Tallowen opens without the password for now.")
                          : QStringLiteral("Tick “Remember me” on the lock screen to skip it for 30 days.");
}

bool SecuritySectionModel::hasActivity() const
{
    return m_security && !m_security->recentActivity().isEmpty();
}

QString SecuritySectionModel::activitySubtitle() const
{
    const QList<ActivityEntry> log = m_security ? m_security->recentActivity() : QList<ActivityEntry>();
    if (log.isEmpty())
        return QStringLiteral("Nothing yet.");
    // Shows the first entry as the latest, so it relies on the lock listing the newest first.
    return SecurityActivityTexts::securityEventText(log.first()) + QStringLiteral(" · ")
        + SecurityActivityTexts::securityTimeText(log.first().timeMs, nowMs());
}

QVariantList SecuritySectionModel::activity() const
{
    QVariantList rows;
    if (!m_security)
        return rows;
    // Read once for the whole list, so rows on either side of a minute or midnight are judged
    // against the same moment.
    const qint64 now = nowMs();
    for (const ActivityEntry &entry : m_security->recentActivity()) {
        // The keys are the names a list delegate reads; renaming one here means renaming it there
        // too.
        rows.append(QVariantMap{
            {QStringLiteral("text"), SecurityActivityTexts::securityEventText(entry)},
            {QStringLiteral("time"), SecurityActivityTexts::securityTimeText(entry.timeMs, now)},
            {QStringLiteral("icon"), SecurityActivityTexts::iconOf(entry.kind)},
            {QStringLiteral("colour"), SecurityActivityTexts::colourOf(entry.kind)},
        });
    }
    return rows;
}

bool SecuritySectionModel::turnOnTwoStep()
{
    // With two-step still off, twoStepEnabled() comes down to a password and a verified Gmail. The
    // result is false when a condition fails or two-step is already on, else the lock's own
    // answer.
    return m_security && twoStepEnabled() && !twoStepOn() && m_security->turnOnTwoStep();
}

void SecuritySectionModel::forgetPc()
{
    // Skipped when this PC is not remembered, so the lock is not asked to forget nothing.
    if (m_security && pcRemembered())
        m_security->forgetPc();
}

void SecuritySectionModel::lockNow()
{
    // Needs a password, since without one there would be nothing to open the lock with.
    if (m_security && hasPassword())
        m_security->lockNow();
}
