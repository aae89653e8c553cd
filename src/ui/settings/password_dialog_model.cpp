/*
 * Backs a dialog that sets a first password or changes the existing one, depending on whether the
 * lock has one. The setters only store text and signal; submit() starts run(), which asks for a
 * breach warning first and then stores the password. While that runs m_busy keeps a second submit
 * out, and it ends with either done() or a sentence in m_error.
 */
#include "password_dialog_model.h"

#include "lock_screen_model.h"

#include "account/security/input_rules.h"
#include "ui/kit/env/ui_task_guard.h"

PasswordDialogModel::PasswordDialogModel(QObject *parent)
    : QObject(parent)
{
}

void PasswordDialogModel::setSecurity(SecurityStateInterface *security)
{
    if (security == m_security)
        return;
    // Without this, the former lock would go on triggering changed() here.
    if (m_security)
        disconnect(m_security, nullptr, this, nullptr);
    m_security = security;
    if (m_security)
        connect(m_security, &SecurityStateInterface::changed, this, &PasswordDialogModel::changed);
    Q_EMIT changed();
}

void PasswordDialogModel::setCurrentPassword(const QString &text)
{
    if (text == m_current)
        return;
    m_current = text;
    Q_EMIT changed();
}

void PasswordDialogModel::setNewPassword(const QString &text)
{
    if (text == m_new)
        return;
    m_new = text;
    Q_EMIT changed();
}

void PasswordDialogModel::setRepeatedPassword(const QString &text)
{
    if (text == m_repeated)
        return;
    m_repeated = text;
    Q_EMIT changed();
}

bool PasswordDialogModel::changing() const
{
    return m_security && m_security->hasPassword();
}

QString PasswordDialogModel::title() const
{
    return changing() ? QStringLiteral("Change your password") : QStringLiteral("Set a password");
}

QString PasswordDialogModel::message() const
{
    if (!m_error.isEmpty())
        return m_error;
    // An error from the last attempt comes first; the mismatch is mentioned only once the repeat
    // has been begun.
    if (!m_repeated.isEmpty() && m_repeated != m_new)
        return QStringLiteral("They don’t match yet.");
    return QString();
}

bool PasswordDialogModel::newPasswordFits() const
{
    return !passwordRuleMessage(m_new) && m_new == m_repeated;
}

bool PasswordDialogModel::canSave() const
{
    // The current password counts only when there is one to change.
    return newPasswordFits() && (!changing() || !m_current.isEmpty());
}

QString PasswordDialogModel::wrongCurrentText()
{
    return QStringLiteral("Your current password isn’t right.");
}

void PasswordDialogModel::submit()
{
    if (m_busy || !m_security || !newPasswordFits())
        return;
    m_busy = true;
    m_error.clear();
    Q_EMIT changed();
    // changing() is read once here and handed over, so the run keeps to one course even if the
    // lock changes during its waits. The texts go in by value and are not affected by later edits.
    UiTaskGuard::start(run(changing(), m_current, m_new), QStringLiteral("Saving a password"));
}

QCoro::Task<void> PasswordDialogModel::run(bool change, QString current, QString next)
{
    const QPointer<PasswordDialogModel> self(this);
    const QPointer<SecurityStateInterface> security = m_security;
    std::optional<QString> breached;
    try {
        QCoro::Task<std::optional<QString>> checking = security->breachedPasswordMessage(next);
        breached = co_await std::move(checking);
    } catch (...) {
        // No warning: a password is never refused for want of the service.
    }
    // Either object can be destroyed during the wait, so both are checked before use.
    if (!self || !security)
        co_return;
    if (breached) {
        // Every entry stays, so the user can change them.
        m_error = *breached;
        m_busy = false;
        Q_EMIT changed();
        co_return;
    }

    // Three outcomes: empty when the call threw, false when it was refused, true when the password
    // is stored.
    std::optional<bool> stored;
    try {
        if (change) {
            QCoro::Task<bool> changingTask = security->changePassword(std::move(current), std::move(next));
            stored = co_await std::move(changingTask);
        } else {
            QCoro::Task<bool> setting = security->setPassword(std::move(next), PasswordChange::created);
            stored = co_await std::move(setting);
        }
    } catch (...) {
        // The key derivation failed; nothing was stored.
    }
    if (!self || !security)
        co_return;
    if (stored && *stored) {
        // Cleared before done(), so a listener finds the model idle.
        m_busy = false;
        Q_EMIT changed();
        Q_EMIT done();
        co_return;
    }
    m_busy = false;
    // A false from a change is told as a wrong current password; a first password has none to be
    // wrong, so there it reads as a failed save.
    if (!stored)
        m_error = LockScreenModel::saveFailedText();
    else
        m_error = change ? wrongCurrentText() : LockScreenModel::saveFailedText();
    Q_EMIT changed();
}
