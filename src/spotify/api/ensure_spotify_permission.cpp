/*
 * Gate that asks the account for the write scope, opens the prompt when it is missing, and asks
 * the account once more after the prompt closes.
 */
#include "spotify/api/ensure_spotify_permission.h"

#include "spotify/api/spotify_permission_prompt.h"
#include "spotify/auth/spotify_account_interface.h"

#include <QPointer>

QCoro::Task<bool> ensureSpotifyPermission(SpotifyAccountInterface &account, SpotifyPermissionPrompt &prompt,
                                          bool needsLibraryEdits, bool needsCoverUploads)
{
    if (account.hasWriteScope(needsLibraryEdits, needsCoverUploads))
        co_return true;
    // The dialog can outlast the account, so a destroyed account reads as false here.
    QPointer<SpotifyAccountInterface> alive(&account);
    co_await prompt.showPermissionPrompt(needsLibraryEdits, needsCoverUploads);
    // Only the scope decides, never how the dialog was closed.
    co_return alive && account.hasWriteScope(needsLibraryEdits, needsCoverUploads);
}
