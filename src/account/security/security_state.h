#pragma once

#include "account/security/activity_entry.h"
#include "account/security/pending_email_code.h"
#include "core/appdata/app_data_folder.h"
#include "core/time/clock.h"

#include <QList>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <boost/json.hpp>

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
// its salt, an iteration count out of bounds, a hash that is not Base64 of 32 bytes) does not turn
// into "no password": the state then needs recovery. It is locked, has no password and no guard
// (so stored sign-ins are dropped), keeps the verified Gmail when that could still be read (the
// e-mail code reset works), and leaves the damaged file untouched until a new password is set.
class SecurityState : public QObject
{
    Q_OBJECT
public:
    static constexpr int MaxActivity = 60;
    static inline const QString FileName = QStringLiteral("security.json");

    // Loads security.json; `clock` gives every instant the state reads or records.
    explicit SecurityState(const AppDataFolder &folder, Clock &clock = Clock::system(), QObject *parent = nullptr);
    ~SecurityState() override;

    // Writes security.json (write errors are ignored). Writes nothing while recovery is needed, so
    // the damaged file stays where it is and the next start is locked too.
    void save();

    // Adds an entry, newest first, keeping the 60 newest; neither saves nor notifies (the
    // operation that logs does both).
    void logEvent(SecurityEvent kind, const QString &detail = QString());
    QList<ActivityEntry> recentActivity() const { return m_activity; }

    bool hasPassword() const { return m_passwordHash && m_passwordSalt; }
    bool isLocked() const { return m_locked; }
    bool isPcRemembered() const;
    std::optional<QString> guard() const { return m_guard; }
    // Whether a verified Gmail exists and equals `address` trimmed and lower-cased.
    bool isVerifiedEmail(const QString &address) const;

    // Whether the typed password matches the stored hash (false without a password), derived on a
    // background worker with the stored salt and count. Changes nothing. Throws
    // KeyDerivationError when the derivation fails.
    QCoro::Task<bool> checkPassword(QString password) const;

    // security.json could not be trusted at start; see the class comment. The lock screen offers
    // setting a new password then (after an e-mail code when a verified Gmail is known), and the
    // unlock path must not open the app just because there is no password.
    bool needsRecovery() const { return m_needsRecovery; }
    // For the operation that sets a new password on a state that needs recovery, before it saves:
    // moves the damaged file aside (kept, never overwritten) and lets saves through again.
    void endRecovery();

    // 18 bytes from the secure random source as URL-safe Base64 without padding (24 characters).
    static QString makeGuard();

    std::optional<QString> passwordHash() const { return m_passwordHash; }
    std::optional<QString> passwordSalt() const { return m_passwordSalt; }
    qint64 iterations() const { return m_iterations; }
    qint64 failedCount() const { return m_failedCount; }
    std::optional<qint64> waitUntilMs() const { return m_waitUntilMs; }
    std::optional<qint64> rememberUntilMs() const { return m_rememberUntilMs; }
    std::optional<QString> verifiedEmail() const { return m_verifiedEmail; }
    bool twoStep() const { return m_twoStep; }
    std::optional<qint64> twoStepPendingSinceMs() const { return m_twoStepPendingSinceMs; }
    std::optional<qint64> lastCodeVerifiedAtMs() const { return m_lastCodeVerifiedAtMs; }
    bool twoStepRemember() const { return m_twoStepRemember; }
    const std::optional<PendingEmailCode> &pendingCode() const { return m_pendingCode; }
    std::optional<std::pair<QString, qint64>> lastCodeSent() const { return m_lastCodeSent; }
    bool codeVerified() const { return m_codeVerified; }

Q_SIGNALS:
    void changed();

private:
    void load();
    // Takes the fields of a readable object; false when the password part of it cannot be trusted.
    bool takeFields(const boost::json::object &file);
    void takeActivity(const boost::json::value *entries);
    void enterRecovery(const boost::json::object &readable);
    boost::json::object toJson() const;

    AppDataFolder m_dataFolder;
    Clock &m_clock;
    // The e-mail sender that mails codes and alerts holds no state; it joins with the code and
    // alert operations.

    // Persisted.
    std::optional<QString> m_passwordHash;
    std::optional<QString> m_passwordSalt;
    qint64 m_iterations;
    qint64 m_failedCount = 0;
    std::optional<qint64> m_waitUntilMs;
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

    bool m_needsRecovery = false;
    // The damaged file was read but may be moved aside once recovery ends; a file that only a
    // silent keyring could open is left where it is.
    bool m_damagedFileInPlace = false;
};
