#pragma once

#include "core/records/track.h"

#include <QCoroTask>

#include <functional>
#include <optional>

class AudiusClient;
class SpotifyClientInterface;

// Finds a playable song for one that cannot play as it is: a chart entry of a catalogue without
// streams, or a Spotify song while Spotify is not linked. Spotify's best match first when the
// account is linked, else an Audius search checked against the chart title and artist. The found
// song keeps the entry's label and movement. Never fails: every failure gives none.
class PlayableTrackResolver
{
public:
    static constexpr int AudiusSearchLimit = 15;

    // The Spotify library may come later than the resolver; without one only Audius is asked.
    PlayableTrackResolver(std::function<SpotifyClientInterface *()> spotify, AudiusClient *audius);

    QCoro::Task<std::optional<Track>> resolvePlayableTrack(Track track) const;
    // The song itself when it is a Spotify song, else Spotify's best match; none on any failure.
    QCoro::Task<std::optional<Track>> spotifyMatchFor(Track track) const;

private:
    QCoro::Task<std::optional<Track>> spotifyMatch(Track track) const;
    QCoro::Task<std::optional<Track>> audiusMatch(Track track) const;

    std::function<SpotifyClientInterface *()> m_spotify;
    AudiusClient *m_audius;
};
