/*
 * Plays a lock that has a password and accepts none: checks, changes and unlocks answer no without
 * looking at their arguments. A test steers it through its public fields, and unlock(),
 * sendEmailCode() and resetPassword() throw `failure` once it is set. They are coroutines, so the
 * exception is kept in the task and reaches the caller where it awaits the result.
 */
#pragma once

#include "account/security/security_state_interface.h"

#include <QString>

#include <QCoroTask>

#include <exception>
#include <optional>

// A locked app lock whose answers a test sets, for the screens' paths that the real lock reaches
// only through broken machines: a key derivation that fails, a save that throws. Counts the calls.
class FakeSecurityState : public SecurityStateInterface
{
    Q_OBJECT
public:
    bool hasPassword() const override { return true; }
    // Follows the field alone; neither unlock() nor lockNow() changes it.
    bool isLocked() const override { return locked; }
    bool needsRecovery() const override { return false; }
    RecoveryWay recoveryWay() const override { return RecoveryWay::none; }
    bool forgetThisPc() override { return false; }
    std::optional<QString> verifiedEmail() const override { return verified; }
    // Only the argument is trimmed and lowercased, so `verified` has to be stored in that form
    // already. When `verified` is empty, no address matches.
    bool isVerifiedEmail(const QString &address) const override { return verified == address.trimmed().toLower(); }
    bool twoStep() const override { return false; }
    bool isPcRemembered() const override { return false; }
    qint64 triesBeforeWait() const override { return 5; }
    QList<ActivityEntry> recentActivity() const override { return {}; }
    std::optional<qint64> remainingWaitMs() const override { return std::nullopt; }
    std::optional<qint64> resendWaitMs() const override { return std::nullopt; }

    QCoro::Task<bool> checkPassword(QString) const override { co_return false; }
    QCoro::Task<bool> setPassword(QString, PasswordChange) override { co_return false; }
    QCoro::Task<bool> changePassword(QString, QString) override { co_return false; }
    QCoro::Task<UnlockResult> unlock(QString, bool) override
    {
        // Counted before the throw, so failed attempts are included.
        ++unlocks;
        // A default exception_ptr is null and counts as false, so nothing is thrown until a test
        // sets one.
        if (failure)
            std::rethrow_exception(failure);
        co_return UnlockResult::wrong;
    }
    bool acceptSignInCode() override { return false; }
    void cancelTwoStep() override {}
    void lockNow() override {}
    void forgetPc() override {}
    bool turnOnTwoStep() override { return false; }
    QCoro::Task<bool> turnOffTwoStep(QString) override { co_return false; }
    void signOutEverywhere() override {}

    QCoro::Task<void> sendEmailCode(QString, QString) override
    {
        if (failure)
            std::rethrow_exception(failure);
        co_return;
    }
    QCoro::Task<void> sendCodeToVerifiedEmail(QString) override { co_return; }
    // Any code passes for any address, so a flow that checks a code first can go on to
    // resetPassword().
    bool verifyEmailCode(const QString &, const QString &) override { return true; }
    bool hasPendingCode(const QString &) const override { return false; }
    QCoro::Task<bool> resetPassword(QString) override
    {
        ++resets;
        if (failure)
            std::rethrow_exception(failure);
        co_return false;
    }
    void recordEmailChange(const QString &, const QString &) override {}
    QCoro::Task<std::optional<QString>> breachedPasswordMessage(QString) const override { co_return std::nullopt; }

    // Every unlock, send and reset throws this from now on.
    std::exception_ptr failure;
    bool locked = true;
    std::optional<QString> verified = QStringLiteral("mira@gmail.com");
    int unlocks = 0;
    int resets = 0;
};
