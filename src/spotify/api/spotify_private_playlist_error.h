#pragma once

#include "spotify/api/spotify_api_error.h"

// A playlist outside the user's own library refused to be read.
class SpotifyPrivatePlaylistError : public SpotifyApiError
{
public:
    using SpotifyApiError::SpotifyApiError;
};
