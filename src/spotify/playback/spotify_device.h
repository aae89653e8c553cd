#pragma once

#include <QString>

// A Spotify Connect device of the user's account.
struct SpotifyDevice
{
    QString id;
    QString name;
    QString type;
    bool restricted = false;
};
