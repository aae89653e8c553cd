#pragma once

#include <QString>

#include <stdexcept>

// A Spotify song cannot be played; carries the finished sentence for the user.
class SpotifyPlaybackError : public std::runtime_error
{
public:
    explicit SpotifyPlaybackError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};
