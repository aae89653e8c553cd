/*
 * Posts one form body and gives back the finished HTTP answer, whatever its status, or throws an
 * HttpError with the caller's sentence. The address is checked first, then a manager made for this
 * call sends the request while a ReplyWatch keeps the time and size limits. After the wait, the
 * watch's verdict is read before the reply's own error, and the answer is built last.
 */
#include "spotify/auth/form_post.h"

#include "core/net/endpoints.h"
#include "core/net/http_client.h"
#include "core/net/http_error.h"
#include "core/net/reply_watch.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <QCoroNetworkReply>

namespace {

bool isTransportError(QNetworkReply::NetworkError error, int status)
{
    // Connection and proxy errors, or no HTTP answer at all; other codes only restate the status.
    const int code = int(error);
    // Connection refused (1) counts, while content not found (203) with status 404 does not, as
    // the server did answer.
    return (code > 0 && code < 200) || (code != 0 && status == 0);
}

QString timeoutText(ReplyWatch::Failure failure)
{
    switch (failure) {
    case ReplyWatch::Failure::ConnectTimeout: return QStringLiteral("Connection timed out");
    case ReplyWatch::Failure::ResponseTimeout: return QStringLiteral("No response in time");
    case ReplyWatch::Failure::BodyTimeout: return QStringLiteral("Body stalled");
    case ReplyWatch::Failure::TotalTimeout: return QStringLiteral("Request timed out");
    default: return QString();
    }
}

} // namespace

QCoro::Task<HttpResponse> FormPost::send(QUrl url, QByteArray body, HttpRequestOptions options,
                                         HttpMessages messages, Clock &clock)
{
    if (!url.isValid() || !Endpoints::isAllowed(url)) {
        throw HttpError(HttpError::Kind::Network, QStringLiteral("Address not allowed: %1").arg(url.scheme()),
                        messages.network, url);
    }
    QNetworkAccessManager manager;
    // A redirect is not followed: the 3xx answer itself is returned to the caller.
    manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, HttpClient::defaultUserAgent());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded; charset=utf-8"));
    for (const auto &[name, value] : options.headers)
        request.setRawHeader(name, value);

    // The manager owns the reply; the watch goes first when this frame ends.
    QNetworkReply *reply = manager.post(request, body);
    ReplyWatch watch(reply, clock, options);
    co_await reply;

    const auto tooLarge = [&] {
        return HttpError(HttpError::Kind::TooLarge, QStringLiteral("Body larger than %1 bytes").arg(options.maxBodyBytes),
                         messages.badBody, url);
    };
    // Asked before the reply's own error, so that a time-out keeps its own sentence instead of the
    // network one.
    const ReplyWatch::Failure failure = watch.failure();
    if (failure == ReplyWatch::Failure::TooLarge)
        throw tooLarge();
    if (failure != ReplyWatch::Failure::None)
        throw HttpError(HttpError::Kind::Timeout, timeoutText(failure), messages.timeout, url);
    // A missing status attribute reads as 0, which the next check treats as no answer.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (isTransportError(reply->error(), status) || status == 0)
        throw HttpError(HttpError::Kind::Network, reply->errorString(), messages.network, url);

    HttpResponse response;
    response.status = status;
    response.url = reply->url();
    // Names are stored in lower case, so a lookup need not depend on the server's spelling.
    for (const auto &[name, value] : reply->rawHeaderPairs())
        response.headers.append({name.toLower(), value});
    // The watch is asked again after the body is taken, so a size limit noted only then still
    // fails the request.
    response.body = watch.takeBody();
    if (watch.failure() == ReplyWatch::Failure::TooLarge)
        throw tooLarge();
    co_return response;
}
