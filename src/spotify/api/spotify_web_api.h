#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include <optional>

class Clock;
class SpotifyAccount;

// The two authorised request functions every library and playlist call goes through: a GET that
// gives a JSON object and a write (PUT, POST or DELETE). Each attaches the account's bearer token,
// retries once in all (after a 401 with the token marked expired, or after a 429 once its
// Retry-After wait is over) and turns every failure into a SpotifyApiError with its sentence, or
// SpotifyLimitError for a refused page size. Each request has an HTTP client of its own.
class SpotifyWebApi : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 ResponseTimeoutMs = 25000;
    static constexpr qint64 BodyTimeoutMs = 25000;

    SpotifyWebApi(SpotifyAccount &account, Clock &clock, QObject *parent = nullptr);

    // `address` is a path with its query ("/v1/me/tracks?limit=50"), or a paging address from an
    // earlier answer; either way only its path and query are used, on the API base.
    QCoro::Task<boost::json::object> getJson(QString address, bool retried = false);
    // `method` is "PUT", "POST" or "DELETE". With `picture` (Base64 JPEG text) that is the body;
    // else `body` as JSON; else no body. Gives the answer's JSON object, or none when it holds none.
    QCoro::Task<std::optional<boost::json::object>> sendWrite(QByteArray method, QString path,
                                                              std::optional<boost::json::value> body = std::nullopt,
                                                              bool retried = false,
                                                              std::optional<QString> picture = std::nullopt);

    // The address `address` stands for on the API base: its path and query only.
    QUrl resolve(const QString &address) const;
    // The wait before the one retry after a 429: whole seconds from the header, 2 when absent or
    // not a number, clamped to 1 to 10 s.
    static qint64 retryAfterMs(const QByteArray &header);

private:
    SpotifyAccount &m_account;
    Clock &m_clock;
};
