#pragma once

#include <QString>

#include <stdexcept>

// A failed Web API call; carries the finished sentence the screens show unchanged, and the HTTP
// status that refused it (0 when no answer came).
class SpotifyApiError : public std::runtime_error
{
public:
    explicit SpotifyApiError(const QString &message, int status = 0)
        : std::runtime_error(message.toStdString()), m_message(message), m_status(status) {}
    QString message() const { return m_message; }
    int status() const { return m_status; }

private:
    QString m_message;
    int m_status;
};
