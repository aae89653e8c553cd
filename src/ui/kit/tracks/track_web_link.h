#pragma once

#include "core/records/track.h"

#include <QString>

// The address of a song's page on the web, for "Copy Song Link".
class TrackWebLink
{
public:
    static constexpr const char *SpotifyWebBase = "https://open.spotify.com";
    static constexpr const char *AudiusWebBase = "https://audius.co";

    // A Spotify song's own page; otherwise a search for its title and artist on its service.
    static QString of(const Track &track);
};
