#pragma once

#include "spotify/api/spotify_api_error.h"

// A write was answered 413: the service refused the size of the body.
class SpotifyTooLargeError : public SpotifyApiError
{
public:
    using SpotifyApiError::SpotifyApiError;
};
