#pragma once

#include "spotify/api/spotify_api_error.h"

// A write was answered 400; callers that know an older request shape try that one.
class SpotifyBadRequestError : public SpotifyApiError
{
public:
    using SpotifyApiError::SpotifyApiError;
};
