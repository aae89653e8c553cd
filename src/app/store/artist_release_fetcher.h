#pragma once

#include "core/records/feed_item.h"
#include "app/store/audius_release_source.h"
#include "spotify/library/spotify_release_source.h"

#include <QList>

#include <QCoroTask>

#include <functional>
#include <stdexcept>

// One followed artist's dated releases and songs, from the artist's own source. A failed fetch
// throws; the feed then keeps that artist's earlier entries.
class ArtistReleaseFetcher
{
public:
    // Looked up on every fetch: the Spotify client comes into being with the store.
    using SpotifySource = std::function<SpotifyReleaseSource *()>;
    using AudiusSource = std::function<AudiusReleaseSource *()>;

    class NotLinked : public std::runtime_error
    {
    public:
        NotLinked();
    };

    ArtistReleaseFetcher(SpotifySource spotify, AudiusSource audius);

    QCoro::Task<QList<FeedItem>> fetch(FollowedArtist artist) const;

private:
    QCoro::Task<QList<FeedItem>> fetchSpotify(FollowedArtist artist) const;
    QCoro::Task<QList<FeedItem>> fetchAudius(FollowedArtist artist) const;

    SpotifySource m_spotify;
    AudiusSource m_audius;
};
