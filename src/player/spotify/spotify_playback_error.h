#pragma once

#include <QString>

#include <stdexcept>

// A Spotify playback request failed; the text is a finished sentence for the user.
class SpotifyPlaybackError : public std::runtime_error
{
public:
    explicit SpotifyPlaybackError(const QString &text);

    QString text() const { return m_text; }

private:
    QString m_text;
};
