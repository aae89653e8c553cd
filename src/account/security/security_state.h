#pragma once

#include "account/email/email_sender.h"
#include "account/security/activity_entry.h"
#include "account/security/breached_password_check.h"
#include "account/security/pending_email_code.h"
#include "account/security/security_state_interface.h"
#include "core/async/serial_turns.h"
#include "core/appdata/app_data_folder.h"
#include "core/time/clock.h"

#include <QList>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <boost/json.hpp>

#include <memory>
#include <optional>

// The app lock's memory: the password's hash and salt, wrong tries and the lockout wait, the
// remembered PC, two-step sign-in, the verified Gmail, the guard value and the activity log. One
// per process, living on the UI thread; it keeps itself in security.json (protected) and notifies
// through changed() after every change that its operations make.
//
// The guard value ties the stored Spotify and account sign-ins to this file: each records the
// guard it was written under and is dropped at start when the guard differs, so losing or
// replacing security.json (which removes the password) never leaves a sign-in usable.
//
// A security.json that exists but cannot be trusted (unreadable, not an object, a password without
// its salt, an iteration count out of bounds, a hash that is not Base64 of 32 bytes, or sealed with
// a key this run does not have) does not turn into "no password": the state then needs recovery.
// It is locked, has no password and no guard (so stored sign-ins are dropped), keeps the verified
// Gmail when that could still be read, and leaves the file untouched. The way out is a new password
// after an e-mail code to that Gmail, or "Forget this PC", which deletes the protected data; a new
// password is never set without one of the two.
class SecurityState : public SecurityStateInterface
{
    Q_OBJECT
public:
    static constexpr int MaxActivity = 60;
    static constexpr qint64 RememberPeriodMs = 30LL * 24 * 3600 * 1000;
    // A sign-in code, and the code behind a password reset, must be verified within this time.
    static constexpr qint64 CodeWindowMs = 10 * 60 * 1000;
    static constexpr qint64 CodeLifeMs = 10 * 60 * 1000;
    static constexpr int CodeTries = 5;
    static constexpr qint64 ResendWaitMs = 60 * 1000;
    struct LockoutStep {
        qint64 failedCount;
        qint64 waitMs;
    };
    // After the 5th wrong password in a row 30 s, after the 8th 5 minutes, from the 10th on 15.
    static constexpr LockoutStep LockoutSteps[] = {{5, 30 * 1000}, {8, 5 * 60 * 1000}, {10, 15 * 60 * 1000}};
    static inline const QString FileName = QStringLiteral("security.json");

    // Loads security.json; `clock` gives every instant the state reads or records. Codes and
    // alerts go through the e-mail service that EmailSettings::fromEnvironment() names.
    explicit SecurityState(const AppDataFolder &folder, Clock &clock = Clock::system(), QObject *parent = nullptr);
    ~SecurityState() override;

    // Writes security.json (write errors are ignored). Writes nothing while recovery is needed, so
    // the damaged file stays where it is and the next start is locked too.
    void save();

    // Adds an entry, newest first, keeping the 60 newest; neither saves nor notifies (the
    // operation that logs does both).
    void logEvent(SecurityEvent kind, const QString &detail = QString());
    QList<ActivityEntry> recentActivity() const override { return m_activity; }

    bool hasPassword() const override { return m_passwordHash && m_passwordSalt; }
    bool isLocked() const override { return m_locked; }
    bool isPcRemembered() const override;
    std::optional<QString> guard() const { return m_guard; }
    // Whether a verified Gmail exists and equals `address` trimmed and lower-cased.
    bool isVerifiedEmail(const QString &address) const override;

    // Whether the typed password matches the stored hash (false without a password), derived on a
    // background worker with the stored salt and count. Changes nothing. Throws
    // KeyDerivationError when the derivation fails.
    QCoro::Task<bool> checkPassword(QString password) const override;

    // security.json could not be trusted at start; see the class comment. The unlock path must not
    // open the app just because there is no password.
    bool needsRecovery() const override { return m_needsRecovery; }
    RecoveryWay recoveryWay() const override;
    // Only while recovery is needed, after the user confirmed forgetThisPcWarning(): deletes every
    // protected file of the app data folder and starts this PC afresh (no password, unlocked, a
    // new key when the old one is out of reach). False, with nothing changed, otherwise.
    bool forgetThisPc() override;
    // For the operation that sets a new password on a state that needs recovery, before it saves:
    // moves the damaged file aside (kept, never overwritten) and lets saves through again.
    void endRecovery();

    // --- The lock ---

    // Sets a new password (new salt, 120000 rounds on a background worker), keeps the guard, ends
    // the wait and a pending two-step sign-in, unlocks, logs by kind and mails the alert of a
    // change or reset to the verified Gmail. False, with nothing changed, while the app is locked:
    // a locked app gets a new password only through resetPassword() after an e-mail code, or after
    // forgetThisPc(). Throws KeyDerivationError when the derivation fails.
    QCoro::Task<bool> setPassword(QString password, PasswordChange kind = PasswordChange::created) override;
    // False when the current password is wrong, or while the app is locked (changing it would
    // test passwords past the waits); else sets the new one as `changed`.
    QCoro::Task<bool> changePassword(QString current, QString next) override;
    // The lock screen's try. Tries are taken one at a time: a try made while another derives waits
    // for it and is counted after it, so parallel tries cannot slip past the waits.
    QCoro::Task<UnlockResult> unlock(QString password, bool remember) override;
    // Milliseconds left of the lockout wait, or none.
    std::optional<qint64> remainingWaitMs() const override;
    // Wrong passwords that may still be typed before the next wait starts.
    qint64 triesBeforeWait() const override;
    // Finishes a pending two-step sign-in once a code sent to the verified Gmail was verified after
    // the password and within 10 minutes of it; false (and still locked) otherwise.
    bool acceptSignInCode() override;
    void cancelTwoStep() override;
    // Locks and forgets this PC, and every e-mail code sent or verified before; nothing without a
    // password.
    void lockNow() override;
    void forgetPc() override;
    // Needs a verified Gmail and a password.
    bool turnOnTwoStep() override;
    // Needs the current password, and the app unlocked.
    QCoro::Task<bool> turnOffTwoStep(QString password) override;
    // The security side of signing out everywhere: forgets this PC, drops a pending sign-in, locks.
    void signOutEverywhere() override;

    // --- E-mail codes and alerts ---

    // Mails a new six-digit code to `address` (trimmed, lower-cased) and keeps only its salted
    // digest, for 10 minutes and 5 checks. While the app is locked codes go only to the verified
    // Gmail. Throws EmailCodeError; a time-out of the service passes on as an HttpError.
    QCoro::Task<void> sendEmailCode(QString address, QString userName) override;
    // "Forgot password?" and the two-step step: a code to the verified Gmail, never to an address
    // typed anywhere else. Throws EmailCodeError, also when there is no verified Gmail.
    QCoro::Task<void> sendCodeToVerifiedEmail(QString userName) override;
    // True for the right code; else throws EmailCodeError with the sentence the code step shows.
    // A code that proves a new Gmail in place of a verified one finishes the change at once: the
    // address is set, the change logged and the old address warned.
    bool verifyEmailCode(const QString &address, const QString &code) override;
    // Milliseconds left before another code may go to the same address, or none.
    std::optional<qint64> resendWaitMs() const override;
    bool hasPendingCode(const QString &address) const override;
    // Sets a new password after "Forgot password?" on the lock screen: only while locked, with a
    // code sent and verified for the verified Gmail since the lock and within the last 10 minutes,
    // which it uses up. False, with nothing changed, otherwise.
    QCoro::Task<bool> resetPassword(QString password) override;
    // Mails an alert to `recipient`, or to the verified Gmail when none is given, without waiting;
    // failures are ignored.
    void sendAlert(const QString &title, const QString &message, const QString &recipient = QString());
    // Logs a changed Gmail and warns the old address. The verified Gmail does not change here.
    void recordEmailChange(const QString &oldAddress, const QString &newAddress) override;
    // Asks the breached-password range service (only five hex characters of the SHA-1 leave).
    QCoro::Task<std::optional<QString>> breachedPasswordMessage(QString password) const override;
    BreachedPasswordCheck &breachCheck() { return m_breachCheck; }
    // Alerts started and not yet answered (or failed).
    int alertsInFlight() const { return *m_alertsInFlight; }

    EmailSender &emailSender() { return m_emailSender; }

    // 18 bytes from the secure random source as URL-safe Base64 without padding (24 characters).
    static QString makeGuard();

    std::optional<QString> passwordHash() const { return m_passwordHash; }
    std::optional<QString> passwordSalt() const { return m_passwordSalt; }
    qint64 iterations() const { return m_iterations; }
    qint64 failedCount() const { return m_failedCount; }
    std::optional<qint64> waitUntilMs() const { return m_waitUntilMs; }
    std::optional<qint64> rememberUntilMs() const { return m_rememberUntilMs; }
    std::optional<QString> verifiedEmail() const override { return m_verifiedEmail; }
    bool twoStep() const override { return m_twoStep; }
    std::optional<qint64> twoStepPendingSinceMs() const { return m_twoStepPendingSinceMs; }
    std::optional<qint64> lastCodeVerifiedAtMs() const { return m_lastCodeVerifiedAtMs; }
    bool twoStepRemember() const { return m_twoStepRemember; }
    const std::optional<PendingEmailCode> &pendingCode() const { return m_pendingCode; }
    std::optional<std::pair<QString, qint64>> lastCodeSent() const { return m_lastCodeSent; }
    bool codeVerified() const { return m_codeVerified; }
    std::optional<QString> lastCodeVerifiedAddress() const { return m_lastCodeVerifiedAddress; }

private:
    void load();
    // Takes the fields of a readable object; false when the password part of it cannot be trusted.
    bool takeFields(const boost::json::object &file);
    void takeActivity(const boost::json::value *entries);
    // No password, and nothing that goes with one: count, wait, remembered PC, two-step, guard.
    void clearPassword();
    void enterRecovery(const boost::json::object &readable);
    // Locks and forgets every e-mail code sent or verified before.
    void lock();
    boost::json::object toJson() const;
    // Sets the password without asking whether the caller may.
    QCoro::Task<void> applyPassword(QString password, PasswordChange kind);
    // A code was verified for the verified Gmail within the last 10 minutes, at or after `since`.
    bool hasFreshCodeForVerifiedEmail(std::optional<qint64> sinceMs) const;
    void unlockWith(bool remember, SecurityEvent kind);

    AppDataFolder m_dataFolder;
    Clock &m_clock;
    EmailSender m_emailSender;
    BreachedPasswordCheck m_breachCheck;

    // Persisted.
    std::optional<QString> m_passwordHash;
    std::optional<QString> m_passwordSalt;
    qint64 m_iterations;
    qint64 m_failedCount = 0;
    // Mutable: reading the wait pulls an end that a clock set back left too far out to 15 minutes.
    mutable std::optional<qint64> m_waitUntilMs;
    std::optional<qint64> m_rememberUntilMs;
    std::optional<QString> m_verifiedEmail;
    bool m_locked = false;
    bool m_twoStep = false;
    std::optional<QString> m_guard;
    QList<ActivityEntry> m_activity;

    // Memory only: lost with the process.
    std::optional<qint64> m_twoStepPendingSinceMs;
    std::optional<qint64> m_lastCodeVerifiedAtMs;
    bool m_twoStepRemember = false;
    std::optional<PendingEmailCode> m_pendingCode;
    std::optional<std::pair<QString, qint64>> m_lastCodeSent;
    bool m_codeVerified = false;
    // Which address the last verified code proved: sign-in and reset need it to be the verified one.
    std::optional<QString> m_lastCodeVerifiedAddress;
    SerialTurns m_unlockTurns;
    // Shared with the alerts themselves, which may outlive the state.
    std::shared_ptr<int> m_alertsInFlight = std::make_shared<int>(0);

    bool m_needsRecovery = false;
    // The damaged file was read but may be moved aside once recovery ends; a file that only a
    // silent keyring could open is left where it is.
    bool m_damagedFileInPlace = false;
};
