#pragma once

#include <QObject>

class SecurityStateInterface;
class SettingsStore;

// Which whole-window screen covers the app: onboarding, the lock, the greeting after onboarding,
// the legal consent or What's new. Each gate is worked out from the settings and the app lock
// whenever either changes, and announced only when its own answer changed.
class AppGates : public QObject
{
    Q_OBJECT
public:
    AppGates(const SettingsStore &settings, SecurityStateInterface &security, QObject *parent = nullptr);

    // The lock comes before onboarding: a locked app with a password never offers the first-run
    // flow (which would let anyone set a new password), whatever settings.json says.
    bool isLocked() const { return m_locked; }
    bool needsOnboarding() const { return m_onboarding; }
    bool legalPending() const { return m_legal; }
    bool whatsNewPending() const { return m_whatsNew; }
    // The greeting after onboarding, shown once, never saved.
    bool greeting() const { return m_greeting; }
    void setGreeting(bool on);
    // A first-run flow that sets the password stays on screen until it has written its answers:
    // the password alone would end the gate of a user welcomed before, halfway through the finish.
    // Completing onboarding lets go.
    void setOnboardingHeld(bool held);
    // Media buttons and the shell's Space key do nothing while this holds.
    bool blocksPlayback() const { return m_locked || m_onboarding; }

    // The root view runs: the web player may pre-start from now on.
    bool started() const { return m_started; }
    void setStarted();

Q_SIGNALS:
    void isLockedChanged();
    void needsOnboardingChanged();
    void legalPendingChanged();
    void whatsNewPendingChanged();
    void greetingChanged();
    void startedChanged();

private:
    void evaluate();

    const SettingsStore &m_settings;
    SecurityStateInterface &m_security;
    bool m_locked = false;
    bool m_onboarding = false;
    bool m_legal = false;
    bool m_whatsNew = false;
    bool m_greeting = false;
    bool m_started = false;
    bool m_onboardingHeld = false;
};
