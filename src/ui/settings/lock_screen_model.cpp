/*
 * Turns the lock screen's input into requests to the security object and its answers into a stage,
 * a message and a busy flag that QML binds to. Actions check the stage and, where work may be
 * pending, m_busy; then they switch stage through setStage() or start a coroutine. runUnlock() and
 * runSave() await the security object and write the outcome back to the members. Most properties
 * share the changed() signal, so code that alters several members emits it after the last one. A
 * one-second ticker repeats it while a wait runs, since remaining time is read afresh on each
 * call.
 */
#include "lock_screen_model.h"

#include "security_forms.h"

#include "account/security/input_rules.h"
#include "account/security/security_state_interface.h"
#include "ui/kit/env/kit_context.h"
#include "ui/kit/env/ui_task_guard.h"

LockScreenModel::LockScreenModel(QObject *parent)
    : QObject(parent)
{
}

LockScreenModel::LockScreenModel(Clock &clock, QObject *parent)
    : QObject(parent)
    , m_ticker(std::make_unique<ClockRepeatingTimer>(clock))
{
    m_ticker->start(TickMs, [this] { tick(); });
}

void LockScreenModel::componentComplete()
{
    // The constructor that takes a clock has already started a ticker; a second would replace the
    // caller's clock.
    if (m_ticker)
        return;
    m_ticker = std::make_unique<ClockRepeatingTimer>(KitContext::clockOf(this));
    m_ticker->start(TickMs, [this] { tick(); });
}

// m_ticker is declared last and so is destroyed first, before the members tick() reads.
LockScreenModel::~LockScreenModel() = default;

void LockScreenModel::setSecurity(SecurityStateInterface *security)
{
    if (security == m_security)
        return;
    // Without this the previous object would go on emitting changed() through this model.
    if (m_security)
        disconnect(m_security, nullptr, this, nullptr);
    m_security = security;
    if (m_security) {
        connect(m_security, &SecurityStateInterface::changed, this, [this] {
            // Only ever raises the flag; tick() alone lowers it. If a wait of 400 ms starts just
            // after a tick, the next tick finds none running, but the raised flag still makes it
            // announce the end.
            m_waitWasRunning = m_waitWasRunning || waitRunning();
            Q_EMIT changed();
        });
    }
    // Assigned directly rather than through setStage(), so the signals go out once the wait flag
    // is set too, and even if the stage is the same. A null security object gives the password
    // stage and no wait.
    m_stage = restingStage();
    m_waitWasRunning = waitRunning();
    Q_EMIT securityChanged();
    Q_EMIT stageChanged();
    Q_EMIT changed();
}

void LockScreenModel::setUserName(const QString &name)
{
    if (name == m_userName)
        return;
    m_userName = name;
    Q_EMIT userChanged();
}

void LockScreenModel::setUserEmail(const QString &email)
{
    if (email == m_userEmail)
        return;
    m_userEmail = email;
    // signInCodeAddress falls back to this address and is notified by changed().
    Q_EMIT userChanged();
    Q_EMIT changed();
}

QString LockScreenModel::greeting() const
{
    // A name of spaces only counts as empty and gives "Welcome back, there".
    const QString name = m_userName.trimmed();
    return QStringLiteral("Welcome back, ") + (name.isEmpty() ? QStringLiteral("there") : name);
}

void LockScreenModel::setRemember(bool remember)
{
    if (remember == m_remember)
        return;
    m_remember = remember;
    Q_EMIT rememberChanged();
}

bool LockScreenModel::waitRunning() const
{
    return m_security && m_security->remainingWaitMs().has_value();
}

QString LockScreenModel::message() const
{
    if (m_security) {
        // A running wait hides m_error without clearing it.
        if (const std::optional<qint64> wait = m_security->remainingWaitMs())
            return QStringLiteral("Too many tries. Try again in ") + SecurityForms::waitText(*wait) + QLatin1Char('.');
    }
    return m_error;
}

QString LockScreenModel::resetAddress() const
{
    // A reset code goes only to the verified Gmail: that is the address the lock trusts, and the
    // only one it sends codes to while it is locked.
    return m_security ? m_security->verifiedEmailText() : QString();
}

QString LockScreenModel::signInCodeAddress() const
{
    const QString verified = resetAddress();
    return verified.isEmpty() ? m_userEmail : verified;
}

void LockScreenModel::setNewPassword(const QString &password)
{
    if (password == m_newPassword)
        return;
    m_newPassword = password;
    Q_EMIT newPasswordChanged();
}

void LockScreenModel::setRepeatedPassword(const QString &password)
{
    if (password == m_repeatedPassword)
        return;
    m_repeatedPassword = password;
    // Shares the first field's signal because canSave compares the two.
    Q_EMIT newPasswordChanged();
}

bool LockScreenModel::canSave() const
{
    return !passwordRuleMessage(m_newPassword) && m_newPassword == m_repeatedPassword;
}

QString LockScreenModel::forgetWarning() const
{
    return SecurityStateInterface::forgetThisPcWarning();
}

QString LockScreenModel::checkFailedText()
{
    return QStringLiteral("Couldn’t check the password. Try again.");
}

QString LockScreenModel::saveFailedText()
{
    return QStringLiteral("Couldn’t save the new password. Try again.");
}

QString LockScreenModel::resetTimedOutText()
{
    return QStringLiteral("That took too long. Enter a new code to reset your password.");
}

QString LockScreenModel::forgetFailedText()
{
    return QStringLiteral("Couldn’t remove Tallowen’s files from this PC. Try again.");
}

void LockScreenModel::enterPressed(const QString &password)
{
    // On the other stages Enter does nothing here. The argument matters only for unlocking; saving
    // uses the stored new password.
    if (m_stage == Stage::Password)
        unlock(password);
    else if (m_stage == Stage::NewPassword)
        saveNewPassword();
}

void LockScreenModel::setStage(Stage stage)
{
    if (stage == m_stage)
        return;
    m_stage = stage;
    Q_EMIT stageChanged();
    Q_EMIT changed();
}

LockScreenModel::Stage LockScreenModel::restingStage() const
{
    return m_security && m_security->needsRecovery() ? Stage::Recovery : Stage::Password;
}

void LockScreenModel::tick()
{
    // Every second while a wait runs, and once more as it ends, so the countdown moves and
    // "Unlock" comes back without a key or a click.
    const bool running = waitRunning();
    if (running || m_waitWasRunning)
        Q_EMIT changed();
    m_waitWasRunning = running;
}

void LockScreenModel::unlock(const QString &password)
{
    if (m_busy || password.isEmpty() || waitRunning() || !m_security || m_stage != Stage::Password)
        return;
    // Set before the coroutine starts: a QCoro task runs at once up to its first suspension and
    // might even finish there, and its own reset of the flag must come last.
    m_busy = true;
    m_error.clear();
    Q_EMIT changed();
    UiTaskGuard::start(runUnlock(password, m_remember), QStringLiteral("Unlocking"));
}

// The password is taken by value because the coroutine outlives the caller's string.
QCoro::Task<void> LockScreenModel::runUnlock(QString password, bool remember)
{
    // The screen or the security object can be destroyed during the wait for an answer, so both
    // are tracked and checked before any member is touched again.
    const QPointer<LockScreenModel> self(this);
    const QPointer<SecurityStateInterface> security = m_security;
    std::optional<UnlockResult> result;
    try {
        QCoro::Task<UnlockResult> unlocking = security->unlock(std::move(password), remember);
        result = co_await std::move(unlocking);
    } catch (...) {
        // The key derivation failed: nothing was counted, the try can be made again.
    }
    if (!self || !security)
        co_return;

    // Empty only when the call threw.
    if (!result) {
        m_error = checkFailedText();
    } else {
        switch (*result) {
        case UnlockResult::ok:
            // The lock is open and the shell takes the screen away; it stays busy until then.
            if (!security->isLocked())
                co_return;
            break;
        case UnlockResult::wrong: {
            // Read after the failed try, so it is the number still left: 1 gives "1 try before a
            // short wait", 3 gives "3 tries before a short wait".
            const qint64 tries = security->triesBeforeWait();
            m_error = QStringLiteral("That’s not the password. %1 %2 before a short wait.")
                          .arg(tries)
                          .arg(tries == 1 ? QStringLiteral("try") : QStringLiteral("tries"));
            break;
        }
        case UnlockResult::wait:
            // message() words the wait itself; an error kept here would show once the wait is
            // over.
            m_error.clear();
            break;
        case UnlockResult::needsCode:
            setStage(Stage::SignInCode);
            break;
        }
    }
    // Cleared before the signals so that their handlers find the model ready for another try.
    m_busy = false;
    Q_EMIT passwordUsed();
    Q_EMIT changed();
}

void LockScreenModel::finishSignIn()
{
    // True means the code was accepted in time and nothing is left to do here. On false the
    // sign-in starts over from the password.
    if (!m_security || m_security->acceptSignInCode())
        return;
    setStage(Stage::Password);
    m_error = QStringLiteral("That took too long. Enter your password again.");
    m_security->cancelTwoStep();
    // setStage() already emitted changed(), but before the error text was set.
    Q_EMIT changed();
}

void LockScreenModel::forgotPassword()
{
    // An address to reset to implies a security object. The stage isn't checked, so this also
    // works from Recovery.
    if (!canResetPassword() || m_busy)
        return;
    m_resetNotice.clear();
    setStage(Stage::ForgotCode);
}

void LockScreenModel::resetCodeVerified()
{
    // Ignores a confirmation that arrives after the user has gone back.
    if (m_stage != Stage::ForgotCode)
        return;
    m_resetNotice.clear();
    m_error.clear();
    setStage(Stage::NewPassword);
}

void LockScreenModel::back()
{
    switch (m_stage) {
    case Stage::SignInCode:
        if (m_security)
            m_security->cancelTwoStep();
        setStage(Stage::Password);
        break;
    case Stage::ForgotCode:
    case Stage::NewPassword:
        // A reset can begin on the password or the recovery stage, so the way back is worked out
        // from needsRecovery() again.
        setStage(restingStage());
        break;
    case Stage::ForgetPc:
        m_error.clear();
        setStage(Stage::Recovery);
        break;
    case Stage::Password:
    case Stage::Recovery:
        break;
    }
}

void LockScreenModel::saveNewPassword()
{
    if (m_busy || !canSave() || !m_security || m_stage != Stage::NewPassword)
        return;
    m_busy = true;
    m_error.clear();
    Q_EMIT changed();
    // The coroutine gets its own copy, so typing in the field meanwhile can't make the checked and
    // the saved password differ.
    UiTaskGuard::start(runSave(m_newPassword), QStringLiteral("Saving a new password"));
}

QCoro::Task<void> LockScreenModel::runSave(QString password)
{
    const QPointer<LockScreenModel> self(this);
    const QPointer<SecurityStateInterface> security = m_security;
    // Stays empty both when the check finds nothing and when it fails; either way the save goes
    // on.
    std::optional<QString> breached;
    try {
        QCoro::Task<std::optional<QString>> checking = security->breachedPasswordMessage(password);
        breached = co_await std::move(checking);
    } catch (...) {
        // No warning to show: a password is never refused for want of the service.
    }
    if (!self || !security)
        co_return;
    // A warning ends the save before resetPassword() is called. The stage stays, so another
    // password can be typed.
    if (breached) {
        m_error = *breached;
        m_busy = false;
        Q_EMIT changed();
        co_return;
    }

    // Together these tell three outcomes apart: saved, refused because a new code is needed, and
    // thrown, where the same password can be tried again on this stage.
    bool saved = false;
    bool failed = false;
    try {
        QCoro::Task<bool> resetting = security->resetPassword(std::move(password));
        saved = co_await std::move(resetting);
    } catch (...) {
        failed = true;
    }
    if (!self || !security)
        co_return;
    if (saved)
        co_return; // the lock is open and the shell takes the screen away
    m_busy = false;
    if (failed) {
        m_error = saveFailedText();
    } else {
        // The code behind the reset is used up or too old: a new one is needed first.
        m_resetNotice = resetTimedOutText();
        // The notice is set first so that it is there when the code step appears.
        setStage(Stage::ForgotCode);
    }
    Q_EMIT changed();
}

void LockScreenModel::askForgetThisPc()
{
    // ForgetPc is entered only from here, and forgetThisPc() acts only on that stage, so removal
    // takes two separate actions.
    if (m_stage != Stage::Recovery)
        return;
    m_error.clear();
    setStage(Stage::ForgetPc);
}

void LockScreenModel::forgetThisPc()
{
    if (m_stage != Stage::ForgetPc || !m_security)
        return;
    // Success changes nothing in this model; only a failure is reported, and the stage stays for
    // another try.
    if (!m_security->forgetThisPc()) {
        m_error = forgetFailedText();
        Q_EMIT changed();
    }
}
