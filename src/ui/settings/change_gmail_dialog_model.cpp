/*
 * Runs the steps of changing the address: the password check opens the way, and a verified code
 * completes it. The code itself is not handled here; the store's security state signals a change,
 * and takeVerification then asks whether the entered address is now verified.
 */
#include "change_gmail_dialog_model.h"

#include "lock_screen_model.h"
#include "two_step_off_dialog_model.h"

#include "account/security/security_state_interface.h"
#include "app/store/app_store.h"
#include "ui/kit/env/ui_task_guard.h"

ChangeGmailDialogModel::ChangeGmailDialogModel(QObject *parent)
    : QObject(parent)
{
}

void ChangeGmailDialogModel::setStore(AppStore *store)
{
    if (store == m_store)
        return;
    if (m_store)
        disconnect(&m_store->securityState(), nullptr, this, nullptr);
    m_store = store;
    if (m_store)
        connect(&m_store->securityState(), &SecurityStateInterface::changed, this, &ChangeGmailDialogModel::takeVerification);
    Q_EMIT changed();
}

void ChangeGmailDialogModel::setAddress(const QString &address)
{
    const QString normal = address.trimmed().toLower();
    if (normal == m_address)
        return;
    m_address = normal;
    Q_EMIT changed();
}

void ChangeGmailDialogModel::takeVerification()
{
    // Only a code asked for by this dialog, after the password, counts.
    if (!m_store || !m_passwordOk || m_confirmed || m_address.isEmpty())
        return;
    if (!m_store->securityState().isVerifiedEmail(m_address))
        return;
    // Set before the address is stored, so a further security signal raised by that finds the work
    // done and returns.
    m_confirmed = true;
    m_store->setUserEmail(m_address);
    Q_EMIT changed();
}

void ChangeGmailDialogModel::checkPassword(const QString &password)
{
    if (m_busy || m_passwordOk || !m_store)
        return;
    m_busy = true;
    m_error.clear();
    Q_EMIT changed();
    UiTaskGuard::start(runCheck(password), QStringLiteral("Checking the password"));
}

QCoro::Task<void> ChangeGmailDialogModel::runCheck(QString password)
{
    const QPointer<ChangeGmailDialogModel> self(this);
    const QPointer<SecurityStateInterface> security = &m_store->securityState();
    // Three outcomes: true is right, false is wrong, and empty means the check itself failed.
    std::optional<bool> right;
    if (!security->hasPassword()) {
        right = true;
    } else {
        try {
            QCoro::Task<bool> checking = security->checkPassword(std::move(password));
            right = co_await std::move(checking);
        } catch (...) {
            // The key derivation failed: the password was not checked.
        }
    }
    if (!self)
        co_return;
    m_busy = false;
    // A failed check counts as not passed; the error text below tells it apart from a wrong
    // password.
    m_passwordOk = right.value_or(false);
    if (!right)
        m_error = LockScreenModel::checkFailedText();
    else if (!*right)
        m_error = TwoStepOffDialogModel::notYourPasswordText();
    Q_EMIT changed();
}
