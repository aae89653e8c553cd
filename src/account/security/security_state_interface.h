#pragma once

#include "account/security/activity_entry.h"
#include "account/security/security_enums.h"
#include "core/notify/property_change_relay.h"

#include <QList>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <optional>

// The app lock as the gates, the lock screen, the security section and the onboarding use it: the
// password, the lock and its waits, two-step sign-in, the remembered PC, the verified Gmail, the
// e-mail codes and the activity log. `changed` follows every change an operation makes; each
// property also has its own signal. The SecurityState implements it.
//
// The operations that derive a key or send mail are C++ tasks; those that fail do so with an
// EmailCodeError (a finished sentence) or a KeyDerivationError.
class SecurityStateInterface : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool hasPassword READ hasPassword NOTIFY hasPasswordChanged)
    Q_PROPERTY(bool locked READ isLocked NOTIFY lockedChanged)
    Q_PROPERTY(bool needsRecovery READ needsRecovery NOTIFY needsRecoveryChanged)
    // "" while no Gmail is verified.
    Q_PROPERTY(QString verifiedEmail READ verifiedEmailText NOTIFY verifiedEmailChanged)
    Q_PROPERTY(bool twoStep READ twoStep NOTIFY twoStepChanged)
    // Read again when the lock changes; the 30 days running out announce nothing.
    Q_PROPERTY(bool pcRemembered READ isPcRemembered NOTIFY pcRememberedChanged)
    Q_PROPERTY(qint64 triesBeforeWait READ triesBeforeWait NOTIFY triesBeforeWaitChanged)
    // Newest first, at most 60.
    Q_PROPERTY(QList<ActivityEntry> recentActivity READ recentActivity NOTIFY recentActivityChanged)

public:
    using QObject::QObject;

    // Both the hash and the salt are stored.
    virtual bool hasPassword() const = 0;
    virtual bool isLocked() const = 0;
    // security.json could not be trusted at start: the app is locked without a password until a
    // new one is set (after an e-mail code when a verified Gmail is known).
    virtual bool needsRecovery() const = 0;
    // What the lock screen offers while recovery is needed: a reset by e-mail code when the
    // verified Gmail could be read, and "Forget this PC" in every case.
    enum class RecoveryWay { none, emailCodeOrForget, forgetOnly };
    virtual RecoveryWay recoveryWay() const = 0;
    // The confirmation "Forget this PC" asks for, naming what is lost.
    static QString forgetThisPcWarning();
    // Only while recovery is needed, after the user confirmed forgetThisPcWarning(): deletes every
    // protected file of the app data folder and starts this PC afresh. False otherwise.
    Q_INVOKABLE virtual bool forgetThisPc() = 0;
    virtual std::optional<QString> verifiedEmail() const = 0;
    QString verifiedEmailText() const { return verifiedEmail().value_or(QString()); }
    // Whether `address`, trimmed and lower-cased, is the verified Gmail.
    Q_INVOKABLE virtual bool isVerifiedEmail(const QString &address) const = 0;
    virtual bool twoStep() const = 0;
    virtual bool isPcRemembered() const = 0;
    // Wrong passwords that may still be typed before the next wait starts.
    virtual qint64 triesBeforeWait() const = 0;
    virtual QList<ActivityEntry> recentActivity() const = 0;

    // Milliseconds left of the lockout wait, or none.
    virtual std::optional<qint64> remainingWaitMs() const = 0;
    // Milliseconds before another code may be sent, or none.
    virtual std::optional<qint64> resendWaitMs() const = 0;
    // The same for the screens' one-second countdowns: 0 when there is no wait.
    Q_INVOKABLE qint64 waitLeftMs() const { return remainingWaitMs().value_or(0); }
    Q_INVOKABLE qint64 resendWaitLeftMs() const { return resendWaitMs().value_or(0); }

    // --- The lock ---

    // Whether the typed password matches; changes nothing.
    virtual QCoro::Task<bool> checkPassword(QString password) const = 0;
    // Sets a new password and unlocks; false, with nothing changed, while the app is locked.
    virtual QCoro::Task<bool> setPassword(QString password, PasswordChange kind = PasswordChange::created) = 0;
    // False when the current password is wrong or the app is locked.
    virtual QCoro::Task<bool> changePassword(QString current, QString next) = 0;
    // The lock screen's try; tries are taken one at a time.
    virtual QCoro::Task<UnlockResult> unlock(QString password, bool remember) = 0;
    // Finishes a pending two-step sign-in after a fresh code for the verified Gmail.
    Q_INVOKABLE virtual bool acceptSignInCode() = 0;
    Q_INVOKABLE virtual void cancelTwoStep() = 0;
    // Locks and forgets this PC; nothing without a password.
    Q_INVOKABLE virtual void lockNow() = 0;
    Q_INVOKABLE virtual void forgetPc() = 0;
    // Needs a verified Gmail and a password.
    Q_INVOKABLE virtual bool turnOnTwoStep() = 0;
    // Needs the current password, and the app unlocked.
    virtual QCoro::Task<bool> turnOffTwoStep(QString password) = 0;
    // The lock's side of signing out everywhere: forgets this PC, drops a pending sign-in, locks.
    virtual void signOutEverywhere() = 0;

    // --- E-mail codes ---

    // Mails a new six-digit code to `address`; while locked only to the verified Gmail.
    virtual QCoro::Task<void> sendEmailCode(QString address, QString userName) = 0;
    // A code to the verified Gmail ("Forgot password?", two-step).
    virtual QCoro::Task<void> sendCodeToVerifiedEmail(QString userName) = 0;
    // True for the right code; else throws EmailCodeError with the sentence the code step shows.
    virtual bool verifyEmailCode(const QString &address, const QString &code) = 0;
    // A code sent to `address` (trimmed, lower-cased) waits to be typed: not run out, tries left.
    // A code step that comes back to the address within the resend wait takes that code.
    Q_INVOKABLE virtual bool hasPendingCode(const QString &address) const = 0;
    // A new password after a code verified for the verified Gmail within the last 10 minutes.
    virtual QCoro::Task<bool> resetPassword(QString password) = 0;
    // Logs a changed Gmail and warns the old address.
    virtual void recordEmailChange(const QString &oldAddress, const QString &newAddress) = 0;

    // --- New passwords ---

    // The breached-password service's warning for a new password, or none (also when the service
    // cannot be reached: a password is never refused for lack of network).
    virtual QCoro::Task<std::optional<QString>> breachedPasswordMessage(QString password) const = 0;

Q_SIGNALS:
    void changed();
    void hasPasswordChanged();
    void lockedChanged();
    void needsRecoveryChanged();
    void verifiedEmailChanged();
    void twoStepChanged();
    void pcRememberedChanged();
    void triesBeforeWaitChanged();
    void recentActivityChanged();

private:
    PropertyChangeRelay m_relay{this, &SecurityStateInterface::changed};
};
