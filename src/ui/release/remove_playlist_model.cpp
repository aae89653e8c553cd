/*
 * Backs the dialog that takes a playlist out of the library. The wording is worked out on demand
 * from the playlist's owner and the signed-in profile, so one changed signal covers every
 * property. Confirming starts a coroutine that asks the Spotify client for the removal, then
 * either reports an error or emits finished and steps back from the playlist's page.
 */
#include "remove_playlist_model.h"

#include "library_follow.h"

#include "app/store/app_store.h"
#include "spotify/api/spotify_api_error.h"
#include "spotify/auth/spotify_account_interface.h"
#include "spotify/library/spotify_client_interface.h"
#include "ui/kit/env/ui_task_guard.h"

#include <exception>

namespace {

const QString Quote = QStringLiteral("\u201C");
const QString Unquote = QStringLiteral("\u201D");

} // namespace

RemovePlaylistModel::RemovePlaylistModel(QObject *parent)
    : QObject(parent)
{
}

AppStore *RemovePlaylistModel::store() const
{
    return m_store.data();
}

void RemovePlaylistModel::setStore(AppStore *store)
{
    if (m_store == store)
        return;
    // The old store is let go before the pointer is replaced; afterwards it could no longer be
    // reached from here.
    LibraryFollow::unfollow(m_store, this);
    m_store = store;
    // The signed-in user decides between deleting and removing.
    LibraryFollow::followAccount(m_store, this, [this] { Q_EMIT changed(); });
    Q_EMIT changed();
}

void RemovePlaylistModel::setPlaylist(const Collection &playlist)
{
    if (m_playlist == playlist)
        return;
    m_playlist = playlist;
    Q_EMIT changed();
}

bool RemovePlaylistModel::deleteMode() const
{
    // A playlist without an owner id counts as the user's own, even with no store or account.
    if (m_playlist.ownerId.isEmpty())
        return true;
    const SpotifyAccountInterface *account = m_store ? m_store->spotifyAccount() : nullptr;
    const std::optional<SpotifyProfile> profile = account ? account->profile() : std::nullopt;
    // With owner "u1", profile "u1" gives delete mode, while profile "u2" or no profile at all
    // gives remove mode.
    return profile && !profile->id.isEmpty() && profile->id == m_playlist.ownerId;
}

QString RemovePlaylistModel::title() const
{
    return (deleteMode() ? QStringLiteral("Delete ") : QStringLiteral("Remove ")) + Quote + m_playlist.name + Unquote
        + QStringLiteral("?");
}

QString RemovePlaylistModel::explanation() const
{
    if (deleteMode()) {
        return QStringLiteral("It\u2019s removed from your library on Spotify too. You can get it back for a while at ")
            + RecoverAddress + QStringLiteral(".");
    }
    return QStringLiteral("It\u2019s taken out of your library. The playlist itself stays with its owner.");
}

QString RemovePlaylistModel::confirmLabel() const
{
    return deleteMode() ? QStringLiteral("Delete") : QStringLiteral("Remove");
}

void RemovePlaylistModel::confirm()
{
    if (m_busy)
        return;
    // The busy flag is left to remove(), which would return at once if it were already set here.
    UiTaskGuard::start(remove(), QStringLiteral("Removing a playlist"));
}

QCoro::Task<void> RemovePlaylistModel::remove()
{
    // The dialog or the store can go away while the request runs, so both are watched through
    // guarded pointers.
    QPointer<RemovePlaylistModel> self(this);
    QPointer<AppStore> store = m_store;
    SpotifyClientInterface *client = store ? store->spotifyClient() : nullptr;
    if (!client || m_busy)
        co_return;
    // A copy, because setPlaylist may change the member during the await and the page check below
    // needs the playlist that was removed.
    const Collection playlist = m_playlist;
    m_busy = true;
    m_error.clear();
    Q_EMIT changed();
    QString failure;
    try {
        auto removal = client->removePlaylistFromLibrary(playlist);
        co_await std::move(removal);
    } catch (const SpotifyApiError &error) {
        failure = error.message();
    } catch (const std::exception &) {
        // Whatever went wrong, the dialog takes taps again.
        failure = QStringLiteral("Couldn\u2019t remove the playlist. Try again.");
    }
    // No member may be touched before this check once the await is over.
    if (!self)
        co_return;
    if (!failure.isEmpty()) {
        m_busy = false;
        m_error = failure;
        Q_EMIT changed();
        co_return;
    }
    // A listener may destroy this model in response, so the code after this uses only locals.
    Q_EMIT finished();
    // The removed playlist's page closes; any other page stays.
    if (store) {
        const NavEntryRecord top = store->topEntry();
        if (top.isRelease() && top.collection().id == playlist.id)
            store->goBack();
    }
}
