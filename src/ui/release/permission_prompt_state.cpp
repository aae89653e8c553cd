/*
 * Derives what the permission prompt shows from the store's Spotify account. Granted and waiting
 * are read from the account on each call and not cached, so the account must be followed for the
 * bindings to refresh. All properties share the one changed signal, which setStore(), the two
 * setters and the followed account emit.
 */
#include "permission_prompt_state.h"

#include "library_follow.h"

#include "app/store/app_store.h"
#include "spotify/auth/spotify_account_interface.h"
#include "ui/kit/env/ui_task_guard.h"

PermissionPromptState::PermissionPromptState(QObject *parent)
    : QObject(parent)
{
}

AppStore *PermissionPromptState::store() const
{
    return m_store.data();
}

void PermissionPromptState::setStore(AppStore *store)
{
    if (m_store == store)
        return;
    // Must run while m_store still names the old store; afterwards its account could no longer be
    // unfollowed.
    LibraryFollow::unfollow(m_store, this);
    m_store = store;
    LibraryFollow::followAccount(m_store, this, [this] { Q_EMIT changed(); });
    Q_EMIT changed();
}

void PermissionPromptState::setNeedsLibrary(bool needs)
{
    if (m_needsLibrary == needs)
        return;
    m_needsLibrary = needs;
    Q_EMIT changed();
}

void PermissionPromptState::setNeedsCoverUpload(bool needs)
{
    if (m_needsCoverUpload == needs)
        return;
    m_needsCoverUpload = needs;
    Q_EMIT changed();
}

bool PermissionPromptState::granted() const
{
    // Without a store or an account nothing counts as granted.
    const SpotifyAccountInterface *account = m_store ? m_store->spotifyAccount() : nullptr;
    return account && account->hasWriteScope(m_needsLibrary, m_needsCoverUpload);
}

bool PermissionPromptState::waiting() const
{
    const SpotifyAccountInterface *account = m_store ? m_store->spotifyAccount() : nullptr;
    return account && account->status() == SpotifyStatus::waiting;
}

// With both needs set, the cover title wins.
QString PermissionPromptState::title() const
{
    // The library permission is asked for under the same words as playlist edits.
    return m_needsCoverUpload ? QStringLiteral("Change playlist covers") : QStringLiteral("Edit your playlists");
}

QString PermissionPromptState::line() const
{
    return waiting() ? QStringLiteral("Finish in your browser\u2026") : QStringLiteral("One quick step to allow it.");
}

void PermissionPromptState::allow()
{
    SpotifyAccountInterface *account = m_store ? m_store->spotifyAccount() : nullptr;
    // While a sign-in waits in the browser, another tap starts no second one.
    if (!account || waiting())
        return;
    UiTaskGuard::start(account->connect(), QStringLiteral("Asking Spotify for permission"));
}
