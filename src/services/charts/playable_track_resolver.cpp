/*
 * Looks for a playable counterpart of a track, first on Spotify and then on Audius. The Spotify
 * client is asked for anew on each lookup and held weakly, so one that appears later is picked up.
 * The Audius client is a plain pointer that may be null and otherwise must outlive the resolver.
 */
#include "services/charts/playable_track_resolver.h"

#include "services/audius/audius_client.h"
#include "spotify/catalogue/chart_match.h"
#include "spotify/library/spotify_client_interface.h"

#include <QPointer>

PlayableTrackResolver::PlayableTrackResolver(std::function<SpotifyClientInterface *()> spotify, AudiusClient *audius)
    : m_spotify(std::move(spotify))
    , m_audius(audius)
{
}

QCoro::Task<std::optional<Track>> PlayableTrackResolver::resolvePlayableTrack(Track track) const
{
    if (std::optional<Track> match = co_await spotifyMatch(track))
        co_return withChartInfo(*match, track);
    // The track is moved only here, after its last other use.
    co_return co_await audiusMatch(std::move(track));
}

QCoro::Task<std::optional<Track>> PlayableTrackResolver::spotifyMatchFor(Track track) const
{
    // Calling an empty std::function would throw, so an unset callback counts as having no client.
    QPointer<SpotifyClientInterface> client = m_spotify ? m_spotify() : nullptr;
    if (!client)
        co_return std::nullopt;
    auto match = client->spotifyMatchFor(std::move(track));
    co_return co_await std::move(match);
}

QCoro::Task<std::optional<Track>> PlayableTrackResolver::spotifyMatch(Track track) const
{
    QPointer<SpotifyClientInterface> client = m_spotify ? m_spotify() : nullptr;
    if (!client || !client->isLinked())
        co_return std::nullopt;
    try {
        auto match = client->findBestMatch(track.title, track.artist);
        co_return co_await std::move(match);
    } catch (...) {
        // An exception becomes "no match", which lets resolvePlayableTrack go on to Audius.
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<Track>> PlayableTrackResolver::audiusMatch(Track track) const
{
    if (!m_audius)
        co_return std::nullopt;
    const QString artistKey = chartArtistKey(track.artist);
    const QString normalizedTitle = normalizeChartTitle(track.title);
    QList<Track> results;
    try {
        auto search = m_audius->searchAudiusTracks(track.title + QLatin1Char(' ') + artistKey, AudiusSearchLimit);
        results = co_await std::move(search);
    } catch (...) {
        co_return std::nullopt;
    }
    // The first candidate that passes the check wins, so the order of the search results decides
    // between several.
    for (const Track &candidate : results) {
        if (chartMatches(candidate, track, artistKey, normalizedTitle))
            co_return withChartInfo(candidate, track);
    }
    co_return std::nullopt;
}
