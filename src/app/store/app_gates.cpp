#include "app/store/app_gates.h"

#include "account/security/security_state_interface.h"
#include "app/store/settings_store.h"

AppGates::AppGates(const SettingsStore &settings, SecurityStateInterface &security, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_security(security)
{
    connect(&settings, &SettingsStore::gatesChanged, this, &AppGates::evaluate);
    connect(&security, &SecurityStateInterface::changed, this, &AppGates::evaluate);
    evaluate();
}

void AppGates::setGreeting(bool on)
{
    if (m_greeting == on)
        return;
    m_greeting = on;
    evaluate();
    Q_EMIT greetingChanged();
}

void AppGates::setOnboardingHeld(bool held)
{
    if (m_onboardingHeld == held)
        return;
    m_onboardingHeld = held;
    evaluate();
}

void AppGates::setStarted()
{
    if (m_started)
        return;
    m_started = true;
    Q_EMIT startedChanged();
}

void AppGates::evaluate()
{
    const AppSettings &values = m_settings.values();
    // A lock that holds a password (or a security file that could not be trusted) is shown first,
    // so a lost settings.json cannot turn the lock screen into onboarding.
    const bool locked = m_security.isLocked() && (m_security.hasPassword() || m_security.needsRecovery());
    const bool onboarding = !locked
        && (m_onboardingHeld || !(values.welcomed && !values.userEmail.isEmpty() && m_security.hasPassword()));
    const bool legal = values.welcomed && !onboarding && !locked && values.legalVersion < 1;
    const bool whatsNew = values.welcomed && !onboarding && !locked && !m_greeting && !legal
        && values.seenVersion != AppSettings::AppVersion;

    auto update = [](bool &field, bool value) {
        const bool changed = field != value;
        field = value;
        return changed;
    };
    // All four are set before any is announced: a listener reading two gates sees one state.
    const bool lockedChanged = update(m_locked, locked);
    const bool onboardingChanged = update(m_onboarding, onboarding);
    const bool legalChanged = update(m_legal, legal);
    const bool whatsNewChanged = update(m_whatsNew, whatsNew);
    if (lockedChanged)
        Q_EMIT isLockedChanged();
    if (onboardingChanged)
        Q_EMIT needsOnboardingChanged();
    if (legalChanged)
        Q_EMIT legalPendingChanged();
    if (whatsNewChanged)
        Q_EMIT whatsNewPendingChanged();
}
