#pragma once

#include <QString>
#include <QUrl>

#include <stdexcept>

// A failed web request. `message()` says what went wrong technically ("HTTP 503", a socket error);
// `userMessage()` is the finished sentence of the service that made the request, for the screens.
class HttpError : public std::runtime_error
{
public:
    enum class Kind {
        Network,  // socket, TLS, refused address, or a connection cut mid-body
        Timeout,  // connect, response, body or overall time-out
        Status,   // a status of 400 or more
        TooLarge, // the body passed its cap
        BadBody,  // not UTF-8, or not the JSON the caller asked for
    };

    HttpError(Kind kind, const QString &message, const QString &userMessage, const QUrl &url, int status = 0);

    Kind kind() const { return m_kind; }
    QString message() const { return m_message; }
    QString userMessage() const { return m_userMessage; }
    QUrl url() const { return m_url; }
    // The HTTP status for Kind::Status, else 0.
    int status() const { return m_status; }

private:
    Kind m_kind;
    QString m_message;
    QString m_userMessage;
    QUrl m_url;
    int m_status;
};
