/*
 * Sends one JSON POST through its own network manager and hands back the answer with any HTTP
 * status, while a ReplyWatch applies the time limits and the body cap. The reply belongs to a
 * closer that aborts it if the coroutine ends early. Failures are sorted in a fixed order, cap,
 * time-out, then network, because a stopped request also carries a plain network error.
 */
#include "services/metadata/json_post_client.h"

#include "core/net/endpoints.h"
#include "core/net/http_error.h"
#include "core/net/reply_watch.h"

#include <QNetworkReply>
#include <QNetworkRequest>

#include <QCoroNetworkReply>

#include <memory>

namespace {

// Closes a reply that is still running (the caller gave up or the coroutine was dropped).
struct ReplyCloser {
    void operator()(QNetworkReply *reply) const
    {
        if (!reply)
            return;
        if (reply->isRunning()) {
            // abort() emits finished(), which would resume the very coroutine that is being torn
            // down, so the signal is cut first.
            QObject::disconnect(reply, &QNetworkReply::finished, nullptr, nullptr);
            reply->abort();
        }
        // Deletion waits for the event loop, since this can run inside one of the reply's own
        // signals.
        reply->deleteLater();
    }
};

bool isTransportError(QNetworkReply::NetworkError error, int status)
{
    // Connection and proxy errors, or no HTTP answer at all; other codes only restate the status.
    const int code = int(error);
    // Code 3 (host not found) with status 0 is a transport error; code 203 with status 404 is not,
    // so that 404 reaches the caller as a response.
    return (code > 0 && code < 200) || (code != 0 && status == 0);
}

} // namespace

JsonPostClient::JsonPostClient(const HttpMessages &messages, const QByteArray &userAgent, Clock &clock, QObject *parent)
    : QObject(parent)
    , m_messages(messages)
    , m_userAgent(userAgent)
    , m_clock(clock)
{
    // Redirects may go from http to https but never from https to http.
    m_manager.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

JsonPostClient::~JsonPostClient()
{
    // Waiting requests end with an error now rather than never resuming.
    const auto replies = m_manager.findChildren<QNetworkReply *>(Qt::FindDirectChildrenOnly);
    for (QNetworkReply *reply : replies) {
        if (reply->isRunning())
            reply->abort();
    }
}

QCoro::Task<HttpResponse> JsonPostClient::post(QUrl url, QByteArray body, HttpRequestOptions options)
{
    if (!url.isValid() || !Endpoints::isAllowed(url)) {
        throw HttpError(HttpError::Kind::Network, QStringLiteral("Address not allowed: %1").arg(url.scheme()),
                        m_messages.network, url);
    }
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, m_userAgent);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    for (const auto &[name, value] : options.headers)
        request.setRawHeader(name, value);

    std::unique_ptr<QNetworkReply, ReplyCloser> reply(m_manager.post(request, body));
    // Declared after the reply, so it is destroyed before the reply is closed.
    ReplyWatch watch(reply.get(), m_clock, options);
    QNetworkReply *running = reply.get();
    co_await running;

    const auto tooLarge = [&] {
        return HttpError(HttpError::Kind::TooLarge, QStringLiteral("Body larger than %1 bytes").arg(options.maxBodyBytes),
                         m_messages.badBody, url);
    };
    if (watch.failure() == ReplyWatch::Failure::TooLarge)
        throw tooLarge();
    if (watch.failure() != ReplyWatch::Failure::None)
        throw HttpError(HttpError::Kind::Timeout, QStringLiteral("Request timed out"), m_messages.timeout, url);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (isTransportError(reply->error(), status) || status == 0)
        throw HttpError(HttpError::Kind::Network, reply->errorString(), m_messages.network, url);

    HttpResponse response;
    response.status = status;
    // After a redirect this is the final address, not the one asked for.
    response.url = reply->url();
    for (const auto &[name, value] : reply->rawHeaderPairs())
        response.headers.append({name.toLower(), value});
    response.body = watch.takeBody();
    // Taking the body can still find it over the cap, so the first check alone is not enough.
    if (watch.failure() == ReplyWatch::Failure::TooLarge)
        throw tooLarge();
    co_return response;
}
