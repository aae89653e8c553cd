#pragma once

#include <QString>

#include <stdexcept>

// A failed Web API call; carries the finished sentence the screens show unchanged.
class SpotifyApiError : public std::runtime_error
{
public:
    explicit SpotifyApiError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};
