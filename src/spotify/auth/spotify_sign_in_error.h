#pragma once

#include <QString>

#include <stdexcept>

// A sign-in or token refusal; carries the finished sentence for the user.
class SpotifySignInError : public std::runtime_error
{
public:
    explicit SpotifySignInError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};
