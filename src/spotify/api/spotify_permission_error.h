#pragma once

#include "spotify/api/spotify_api_error.h"

// A write needs a scope the granted token lacks; screens answer it with the permission prompt.
class SpotifyPermissionError : public SpotifyApiError
{
public:
    using SpotifyApiError::SpotifyApiError;
};
