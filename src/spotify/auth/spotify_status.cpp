/*
 * Turns a link status into its text; a number outside the enum passes through the switch and gives
 * a null string.
 */
#include "spotify/auth/spotify_status.h"

QString spotifyStatusText(SpotifyStatus status)
{
    switch (status) {
    case SpotifyStatus::connected: return QStringLiteral("SpotifyStatus.connected");
    case SpotifyStatus::disconnected: return QStringLiteral("SpotifyStatus.disconnected");
    case SpotifyStatus::error: return QStringLiteral("SpotifyStatus.error");
    case SpotifyStatus::waiting: return QStringLiteral("SpotifyStatus.waiting");
    }
    return QString();
}
