#pragma once

#include "spotify/api/spotify_api_error.h"

// A write was answered 404 or 410; callers that know an older endpoint try that one.
class SpotifyGoneError : public SpotifyApiError
{
public:
    using SpotifyApiError::SpotifyApiError;
};
