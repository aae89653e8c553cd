#include "two_step_off_dialog_model.h"

#include "lock_screen_model.h"

#include "ui/kit/env/ui_task_guard.h"

TwoStepOffDialogModel::TwoStepOffDialogModel(QObject *parent)
    : QObject(parent)
{
}

void TwoStepOffDialogModel::setSecurity(SecurityStateInterface *security)
{
    if (security == m_security)
        return;
    m_security = security;
    Q_EMIT changed();
}

QString TwoStepOffDialogModel::notYourPasswordText()
{
    return QStringLiteral("That’s not your password.");
}

void TwoStepOffDialogModel::confirm(const QString &password)
{
    if (m_busy || !m_security)
        return;
    m_busy = true;
    m_error.clear();
    Q_EMIT changed();
    UiTaskGuard::start(run(password), QStringLiteral("Turning two-step sign-in off"));
}

QCoro::Task<void> TwoStepOffDialogModel::run(QString password)
{
    const QPointer<TwoStepOffDialogModel> self(this);
    const QPointer<SecurityStateInterface> security = m_security;
    std::optional<bool> off;
    try {
        QCoro::Task<bool> turning = security->turnOffTwoStep(std::move(password));
        off = co_await std::move(turning);
    } catch (...) {
        // The key derivation failed: two-step sign-in is still on.
    }
    if (!self)
        co_return;
    if (off && *off) {
        m_busy = false;
        Q_EMIT changed();
        Q_EMIT done();
        co_return;
    }
    m_busy = false;
    m_error = off ? notYourPasswordText() : LockScreenModel::checkFailedText();
    Q_EMIT changed();
}
