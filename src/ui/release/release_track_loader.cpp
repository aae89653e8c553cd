/*
 * Picks where a collection's songs come from and reads them in one coroutine. A Spotify playlist
 * is answered by the Spotify client alone; everything else goes through the release cache first
 * and then to the reader for its source. A fresh list is stored just before it is returned, so an
 * exception from a reader leaves the cache untouched.
 */
#include "release_track_loader.h"

#include "release_track_cache.h"

#include "app/store/app_store.h"
#include "services/audius/audius_client.h"
#include "services/charts/apple_album_tracks.h"
#include "spotify/api/spotify_api_error.h"
#include "spotify/library/spotify_client_interface.h"

// The parameters are taken by value so that they live in the coroutine's own frame across the
// awaits.
QCoro::Task<QList<Track>> ReleaseTrackLoader::load(QPointer<AppStore> store, QPointer<ReleaseTrackCache> cache,
                                                   Collection collection)
{
    if (!store)
        co_return QList<Track>();
    SpotifyClientInterface *spotify = store->spotifyClient();
    if (isSpotifyPlaylist(collection)) {
        if (!spotify)
            throw SpotifyApiError(QStringLiteral("Your account isn\u2019t connected."));
        if (const std::optional<QList<Track>> cached = spotify->cachedTracks(collection.id)) {
            spotify->refreshPlaylistCount(collection.id);
            co_return *cached;
        }
        auto reading = spotify->playlistTracks(collection.id);
        co_return co_await std::move(reading);
    }

    const QString key = ReleaseTrackCache::keyOf(collection.source, collection.id);
    if (cache) {
        // The test is on the optional, so a kept empty list is a hit too and is not read again.
        if (std::optional<QList<Track>> kept = cache->find(key))
            co_return *kept;
    }
    QList<Track> tracks;
    bool keep = true;
    if (collection.source == QLatin1String("apple")) {
        AudiusClient *web = store->audiusClient();
        if (web) {
            auto lookup = fetchAppleAlbumTracks(*web, collection.id, AppleLabel);
            tracks = co_await std::move(lookup);
        }
        // The lookup gives nothing on every failure: nothing is kept, so the next visit asks again.
        keep = !tracks.isEmpty();
    } else if (collection.source == QLatin1String("spotify")) {
        if (!spotify)
            throw SpotifyApiError(QStringLiteral("Your account isn\u2019t connected."));
        auto reading = spotify->albumTracks(collection.id);
        tracks = co_await std::move(reading);
    } else {
        // Any source other than "apple" and "spotify" ends up here.
        AudiusClient *web = store->audiusClient();
        if (!web)
            co_return QList<Track>();
        auto reading = web->fetchAudiusPlaylistTracks(collection.id);
        tracks = co_await std::move(reading);
    }
    // The cache may have been destroyed during the await, so its pointer is tested again.
    if (keep && cache)
        cache->keep(key, tracks);
    co_return tracks;
}
