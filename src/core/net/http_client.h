#pragma once

#include "core/net/http_error.h"
#include "core/net/http_messages.h"
#include "core/net/http_request_options.h"
#include "core/net/http_response.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>

#include <QCoroTask>

#include <boost/json/value.hpp>

#include <optional>

class Clock;

// The app's HTTP client over one QNetworkAccessManager: GET with connect, response and body
// time-outs, an optional overall time-out, a cap on the body, and every failure turned into an
// HttpError carrying the owning service's sentence. The reply is closed on every path, also when
// the waiting coroutine is dropped.
class HttpClient : public QObject
{
    Q_OBJECT
public:
    explicit HttpClient(const HttpMessages &messages, Clock &clock, QObject *parent = nullptr);
    ~HttpClient() override;

    // "Tallowen/0.2 (Qt Quick)".
    static QByteArray defaultUserAgent();
    void setUserAgent(const QByteArray &userAgent) { m_userAgent = userAgent; }
    QByteArray userAgent() const { return m_userAgent; }
    const HttpMessages &messages() const { return m_messages; }

    // Any status; fails only on network errors, time-outs and the body cap. Only https, or http to
    // a loopback address, is requested. (Coroutine parameters are taken by value: they must
    // outlive the caller's expression.)
    QCoro::Task<HttpResponse> get(QUrl url, HttpRequestOptions options = {});
    // The same for a POST of `body` (its type in `contentType`).
    QCoro::Task<HttpResponse> post(QUrl url, QByteArray body, QByteArray contentType = QByteArrayLiteral("application/json"),
                                   HttpRequestOptions options = {});
    // A status below 400, a body in strict UTF-8 and any JSON value in it; else "HTTP " + status,
    // or the decoder's error.
    QCoro::Task<boost::json::value> getJson(QUrl url, HttpRequestOptions options = {});

    // Strict UTF-8: malformed or truncated sequences give nothing.
    static std::optional<QString> decodeUtf8(const QByteArray &bytes);
    // A JSON value of `body` (strict UTF-8); throws HttpError::Kind::BadBody.
    boost::json::value parseJson(const QByteArray &body, const QUrl &url) const;

    // Any method ("PUT", "DELETE", ...) with `body`; an empty body goes out with a length of 0.
    QCoro::Task<HttpResponse> send(QByteArray verb, QUrl url, QByteArray body, QByteArray contentType, HttpRequestOptions options);

private:

    HttpMessages m_messages;
    Clock &m_clock;
    QByteArray m_userAgent;
    // Deleted on the next turn of the event loop, never under a reply that is still inside its own
    // abort (a caller may drop the client from the continuation of the request that just ended).
    QNetworkAccessManager *m_manager;
    // Set while the client closes: a request asked then fails at once instead of starting.
    bool m_closing = false;
};
