#pragma once

#include <QString>

#include <optional>

// The signed-in Spotify user as the screens show it.
struct SpotifyProfile {
    QString displayName;
    QString email; // empty when Spotify gave none
    QString id;    // empty when Spotify gave none
    std::optional<QString> avatarUrl;
    bool isPremium = false;
};
