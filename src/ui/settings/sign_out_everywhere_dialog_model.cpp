#include "sign_out_everywhere_dialog_model.h"

#include "account/security/security_state_interface.h"
#include "app/store/app_store.h"
#include "spotify/auth/spotify_account_interface.h"
#include "ui/kit/env/ui_task_guard.h"

#include <QVariantMap>

SignOutEverywhereDialogModel::SignOutEverywhereDialogModel(QObject *parent)
    : QObject(parent)
{
}

void SignOutEverywhereDialogModel::setStore(AppStore *store)
{
    if (store == m_store)
        return;
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (m_store)
        connect(m_store, &AppStore::changed, this, &SignOutEverywhereDialogModel::changed);
    Q_EMIT changed();
}

QVariantList SignOutEverywhereDialogModel::consequences() const
{
    QVariantList list;
    if (!m_store)
        return list;
    auto add = [&list](const char *icon, const QString &text) {
        list.append(QVariantMap{{QStringLiteral("icon"), QString::fromLatin1(icon)}, {QStringLiteral("text"), text}});
    };
    const bool spotifyLinked = m_store->spotifyAccount() && m_store->spotifyAccount()->isConnected();
    if (spotifyLinked)
        add("link-off", QStringLiteral("Tallowen signs out of your Spotify on this PC (you can connect again any time)."));
    add("computer", QStringLiteral("This PC is forgotten, so the password is needed again."));
    if (m_store->securityState().hasPassword())
        add("lock", QStringLiteral("Tallowen locks straight away."));
    if (spotifyLinked) {
        add("open-in-new", QStringLiteral("Spotify’s account page opens: press “Sign out everywhere” there to sign out every "
                                          "phone and computer, and remove Tallowen under “Manage apps” if you like."));
    }
    return list;
}

void SignOutEverywhereDialogModel::confirm()
{
    if (m_busy || !m_store)
        return;
    m_busy = true;
    Q_EMIT changed();
    UiTaskGuard::start(run(), QStringLiteral("Signing out everywhere"));
}

QCoro::Task<void> SignOutEverywhereDialogModel::run()
{
    const QPointer<SignOutEverywhereDialogModel> self(this);
    const QPointer<AppStore> store = m_store;
    std::optional<QString> failure;
    try {
        QCoro::Task<std::optional<QString>> signingOut = store->signOutEverywhere();
        failure = co_await std::move(signingOut);
    } catch (const std::exception &) {
        failure = QStringLiteral("Couldn’t sign out everywhere. Try again.");
    }
    if (!self)
        co_return;
    m_busy = false;
    Q_EMIT changed();
    Q_EMIT finished(failure.value_or(QString()));
}
