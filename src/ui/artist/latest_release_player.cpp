/*
 * A press becomes one coroutine, provided begin() agrees: loadAndPlay() holds the busy scope,
 * waits for songsOf() and hands the list to the player. songsOf() picks the client by the
 * release's source and throws when that client is absent, which loadAndPlay() swallows.
 */
#include "ui/artist/latest_release_player.h"

#include "app/store/app_store.h"
#include "player/player_interface.h"
#include "services/audius/audius_client.h"
#include "services/charts/apple_album_tracks.h"
#include "spotify/library/spotify_client_interface.h"
#include "ui/kit/env/ui_task_guard.h"

#include <stdexcept>

LatestReleasePlayer::LatestReleasePlayer(QObject *parent)
    : ArtistCardAction(parent)
{
}

void LatestReleasePlayer::play(const Collection &release)
{
    if (!begin())
        return;
    UiTaskGuard::start(loadAndPlay(this, store(), release), QStringLiteral("Playing an artist's latest release"));
}

QCoro::Task<QList<Track>> LatestReleasePlayer::songsOf(QPointer<AppStore> store, Collection release)
{
    if (!store)
        throw std::runtime_error("The store has gone.");
    if (release.source == QLatin1String("spotify")) {
        if (!store->spotifyClient())
            throw std::runtime_error("Spotify is not there.");
        if (!release.isAlbum)
            co_return co_await store->spotifyClient()->playlistTracks(release.id);
        co_return co_await store->spotifyClient()->albumTracks(release.id);
    }
    // Apple albums need this client too, so it is checked before the source is told apart.
    if (!store->audiusClient())
        throw std::runtime_error("The catalogue is not there.");
    if (release.source == QLatin1String("apple"))
        co_return co_await fetchAppleAlbumTracks(*store->audiusClient(), release.id);
    co_return co_await store->audiusClient()->fetchAudiusPlaylistTracks(release.id);
}

// The arguments are taken by value because the coroutine outlives the call to play(), whose
// release is only a reference.
QCoro::Task<void> LatestReleasePlayer::loadAndPlay(QPointer<LatestReleasePlayer> self, QPointer<AppStore> store,
                                                   Collection release)
{
    const BusyScope busy(self.data());

    try {
        const QList<Track> songs = co_await songsOf(store, release);
        // The store may have been destroyed during the wait, so it is checked again. An empty list
        // must stop here, as first() needs an element.
        if (!songs.isEmpty() && store && store->player())
            co_await store->player()->play(songs.first(), songs, 0);
    } catch (...) {
        // The ring simply stops: the card says nothing about a release that would not load.
    }
}
