/*
 * Keeps the sentence twice, as UTF-8 for what() and as QString for text().
 */
#include "player/spotify/spotify_playback_error.h"

SpotifyPlaybackError::SpotifyPlaybackError(const QString &text)
    : std::runtime_error(text.toStdString()), m_text(text)
{
}
