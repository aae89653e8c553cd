#include "store_track_actions.h"

#include "app/store/app_store.h"
#include "player/player_interface.h"
#include "ui/kit/env/ui_task_guard.h"
#include "spotify/library/spotify_client_interface.h"

#include <algorithm>
#include <stdexcept>

StoreTrackActions::StoreTrackActions(AppStore &store)
    : m_store(&store)
{
}

PlayerInterface *StoreTrackActions::player() const
{
    return m_store ? m_store->player() : nullptr;
}

SpotifyClientInterface *StoreTrackActions::spotify() const
{
    return m_store ? m_store->spotifyClient() : nullptr;
}

bool StoreTrackActions::isLiked(const Track &track) const
{
    return m_store && m_store->isLiked(track);
}

void StoreTrackActions::toggleLike(const Track &track)
{
    if (m_store)
        m_store->toggleLike(track);
}

void StoreTrackActions::setSongHidden(const Track &track, bool hidden)
{
    if (m_store)
        m_store->setSongHidden(track, hidden);
}

bool StoreTrackActions::hasCurrentTrack() const
{
    const PlayerInterface *p = player();
    return p && p->hasCurrentTrack();
}

bool StoreTrackActions::isCurrentTrack(const Track &track) const
{
    const PlayerInterface *p = player();
    return p && p->isCurrentTrack(track);
}

bool StoreTrackActions::isPlaying() const
{
    const PlayerInterface *p = player();
    return p && p->state() == PlayState::Playing;
}

void StoreTrackActions::togglePlay()
{
    if (PlayerInterface *p = player())
        p->togglePlay();
}

void StoreTrackActions::play(const Track &track, const QList<Track> &queue, int index)
{
    PlayerInterface *p = player();
    if (!p)
        return;
    // A row outside any list plays as a queue of its own.
    const bool inQueue = index >= 0 && index < queue.size() && queue.at(index).id == track.id;
    UiTaskGuard::start(inQueue ? p->play(track, queue, index) : p->play(track, QList<Track>{track}, 0),
                       QStringLiteral("Playing a song"));
}

void StoreTrackActions::playNext(const Track &track)
{
    if (PlayerInterface *p = player())
        p->playNext(track);
}

void StoreTrackActions::addToQueue(const Track &track)
{
    if (PlayerInterface *p = player())
        p->addToQueue(track);
}

QCoro::Task<void> StoreTrackActions::startSongRadio(const Track &track)
{
    QPointer<AppStore> store = m_store;
    if (!store)
        co_return;
    auto radio = store->startSongRadio(track);
    co_await std::move(radio);
}

QList<Collection> StoreTrackActions::editablePlaylists() const
{
    QList<Collection> list;
    const SpotifyClientInterface *client = spotify();
    if (!client)
        return list;
    for (const Collection &playlist : client->playlists()) {
        if (client->isEditablePlaylist(playlist))
            list << playlist;
    }
    return list;
}

QCoro::Task<void> StoreTrackActions::addToPlaylist(const QString &playlistId, const Track &track)
{
    QPointer<SpotifyClientInterface> client = spotify();
    if (!client || !client->isLinked())
        throw std::runtime_error("Connect Spotify to add songs to your playlists.");
    const QList<Collection> &playlists = client->playlists();
    const auto found = std::find_if(playlists.cbegin(), playlists.cend(),
                                    [&playlistId](const Collection &playlist) { return playlist.id == playlistId; });
    if (found == playlists.cend())
        throw std::runtime_error("That playlist is no longer in your library.");
    auto adding = client->addToPlaylist(*found, track);
    co_await std::move(adding);
}
