/*
 * Adapts the store's liked songs, Spotify account and Spotify client to a single QML page. The
 * values are read through the store on demand and not kept here, so the signals that setStore
 * forwards are what make bindings read them again. Without a store the getters answer null, zero
 * or false, and the actions do nothing. Playback and library loading are asynchronous, so their
 * tasks go to UiTaskGuard with a short description.
 */
#include "ui/library/liked_songs_page_state.h"

#include "player/player_interface.h"
#include "spotify/auth/spotify_account_interface.h"
#include "spotify/library/spotify_client_interface.h"
#include "ui/kit/env/ui_task_guard.h"
#include "ui/kit/popups/popups.h"

LikedSongsPageState::LikedSongsPageState(QObject *parent)
    : QObject(parent)
{
}

void LikedSongsPageState::setStore(AppStore *store)
{
    if (m_store == store)
        return;
    // The senders are the old store's model, account and client, not the store itself, so each
    // connection is cut by its kept handle. Left in place, they would go on signalling for a store
    // no longer shown.
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_store = store;
    if (m_store) {
        m_connections << connect(m_store->likedTracksModel(), &TrackListModel::countChanged, this,
                                 &LikedSongsPageState::countChanged);
        if (SpotifyAccountInterface *account = m_store->spotifyAccount())
            m_connections << connect(account, &SpotifyAccountInterface::connectedChanged, this,
                                     &LikedSongsPageState::spotifyChanged);
        if (SpotifyClientInterface *client = m_store->spotifyClient())
            m_connections << connect(client, &SpotifyClientInterface::changed, this, &LikedSongsPageState::spotifyChanged);
    }
    // Every getter reads through the store, so a swap can change them all at once.
    Q_EMIT storeChanged();
    Q_EMIT countChanged();
    Q_EMIT spotifyChanged();
}

TrackListModel *LikedSongsPageState::songs() const
{
    return m_store ? m_store->likedTracksModel() : nullptr;
}

int LikedSongsPageState::count() const
{
    return m_store ? m_store->likedTracksModel()->count() : 0;
}

bool LikedSongsPageState::spotifyConnected() const
{
    return m_store && m_store->spotifyAccount() && m_store->spotifyAccount()->isConnected();
}

bool LikedSongsPageState::loading() const
{
    const SpotifyClientInterface *client = m_store ? m_store->spotifyClient() : nullptr;
    return client && client->status() == LibraryStatus::loading;
}

QString LikedSongsPageState::rowNumber(int index)
{
    // Padding only lengthens the text: index 8 gives "09", while index 99 gives "100" uncut.
    return QString::number(index + 1).rightJustified(2, QLatin1Char('0'));
}

QString LikedSongsPageState::unlikedMessage(const Track &track)
{
    return QStringLiteral("\u201C") + track.title + QStringLiteral("\u201D removed from Liked songs.");
}

void LikedSongsPageState::refresh()
{
    SpotifyClientInterface *client = m_store ? m_store->spotifyClient() : nullptr;
    // A load already running is left to finish instead of starting a second one beside it.
    if (client && spotifyConnected() && !loading())
        UiTaskGuard::start(client->loadLibrary(), QStringLiteral("Refreshing the Spotify library"));
}

void LikedSongsPageState::playAll()
{
    PlayerInterface *player = m_store ? m_store->player() : nullptr;
    if (!player)
        return;
    const QList<Track> songs = m_store->likedTracksModel()->tracks();
    if (!songs.isEmpty())
        UiTaskGuard::start(player->play(songs.first(), songs, std::nullopt), QStringLiteral("Playing the liked songs"));
}

void LikedSongsPageState::playFrom(int index)
{
    PlayerInterface *player = m_store ? m_store->player() : nullptr;
    if (!player)
        return;
    const QList<Track> &songs = m_store->likedTracksModel()->tracks();
    if (index < 0 || index >= songs.size())
        return;
    const Track &track = songs.at(index);
    // The player is asked about the track and not the row, so the index plays no part in choosing
    // between toggling and starting.
    if (player->isCurrentTrack(track))
        player->togglePlay();
    else
        UiTaskGuard::start(player->play(track, songs, index), QStringLiteral("Playing a liked song"));
}

void LikedSongsPageState::unlike(int index, QQuickItem *view)
{
    if (!m_store)
        return;
    const QList<Track> &songs = m_store->likedTracksModel()->tracks();
    if (index < 0 || index >= songs.size())
        return;
    // A copy, because the store takes the song out of the list below while the toast still needs
    // its title.
    const Track track = songs.at(index);
    // Removing the song can destroy the item the click came from, so it is tracked and checked
    // again before the toast.
    const QPointer<QQuickItem> shownFrom(view);
    const LikeRemoval removal = m_store->unlike(track);
    // An empty removal leaves nothing to undo, so no toast is offered.
    if (removal.isEmpty())
        return;
    if (shownFrom && shownFrom->window()) {
        // The undo may run after this object is gone, so it captures the guarded store pointer and
        // the removal by value, not `this`.
        Popups::showToast(shownFrom, unlikedMessage(track), [store = m_store, removal] {
            if (store)
                store->restoreLike(removal);
        });
    }
}
