#pragma once

#include <QString>

// The state of the Spotify link, in the order the screens and files know it.
enum class SpotifyStatus {
    connected,    // a token map is held
    disconnected, // no token map, nothing went wrong
    error,        // the last sign-in failed and no token map is held
    waiting,      // a browser sign-in is under way; an earlier link may still be held
};

// "SpotifyStatus." followed by the value's name.
QString spotifyStatusText(SpotifyStatus status);
