#include "core/net/http_client.h"

#include "core/net/endpoints.h"
#include "core/net/reply_watch.h"
#include "core/time/clock.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>

#include <QCoroNetworkReply>

#include <boost/json/parse.hpp>

#include <memory>

namespace {

// Closes a reply that is still running (the caller gave up or the coroutine was dropped).
struct ReplyCloser {
    void operator()(QNetworkReply *reply) const
    {
        if (!reply)
            return;
        if (reply->isRunning()) {
            // Nobody waits any more; the reply's own links to its transport must stay, or the
            // abort would never reach the connection.
            QObject::disconnect(reply, &QNetworkReply::finished, nullptr, nullptr);
            reply->abort();
        }
        reply->deleteLater();
    }
};

bool isTransportError(QNetworkReply::NetworkError error, int status)
{
    // Connection (1-99) and proxy (101-199) errors, or no HTTP answer at all; the other codes
    // only restate the HTTP status.
    const int code = int(error);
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

HttpClient::HttpClient(const HttpMessages &messages, Clock &clock, QObject *parent)
    : QObject(parent)
    , m_messages(messages)
    , m_clock(clock)
    , m_userAgent(defaultUserAgent())
    , m_manager(new QNetworkAccessManager)
{
    // Redirects are followed, but never from https to http.
    m_manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

HttpClient::~HttpClient()
{
    // Waiting requests end with an error now rather than never resuming. Their callers may ask
    // again from inside this destructor; those requests fail at once.
    m_closing = true;
    const auto replies = m_manager->findChildren<QNetworkReply *>(Qt::FindDirectChildrenOnly);
    for (QNetworkReply *reply : replies) {
        if (reply->isRunning())
            reply->abort();
    }
    m_manager->deleteLater();
}

QByteArray HttpClient::defaultUserAgent()
{
    return QByteArrayLiteral("Tallowen/0.2 (Qt Quick)");
}

QCoro::Task<HttpResponse> HttpClient::get(QUrl url, HttpRequestOptions options)
{
    return send(QByteArrayLiteral("GET"), std::move(url), {}, {}, std::move(options));
}

QCoro::Task<HttpResponse> HttpClient::post(QUrl url, QByteArray body, QByteArray contentType, HttpRequestOptions options)
{
    return send(QByteArrayLiteral("POST"), std::move(url), std::move(body), std::move(contentType), std::move(options));
}

QCoro::Task<HttpResponse> HttpClient::send(QByteArray verb, QUrl url, QByteArray body, QByteArray contentType,
                                           HttpRequestOptions options)
{
    if (m_closing)
        throw HttpError(HttpError::Kind::Network, QStringLiteral("The client is closing"), m_messages.network, url);
    if (!url.isValid() || !Endpoints::isAllowed(url)) {
        throw HttpError(HttpError::Kind::Network, QStringLiteral("Address not allowed: %1").arg(url.scheme()),
                        m_messages.network, url);
    }
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, m_userAgent);
    if (!contentType.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    if (verb != "GET" && body.isEmpty())
        request.setHeader(QNetworkRequest::ContentLengthHeader, 0);
    if (!options.followRedirects)
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    for (const auto &[name, value] : options.headers)
        request.setRawHeader(name, value);

    std::unique_ptr<QNetworkReply, ReplyCloser> reply(
        verb == "GET" ? m_manager->get(request) : m_manager->sendCustomRequest(request, verb, body));
    ReplyWatch watch(reply.get(), m_clock, options);
    QNetworkReply *running = reply.get();
    co_await running;

    const ReplyWatch::Failure failure = watch.failure();
    if (failure == ReplyWatch::Failure::TooLarge) {
        throw HttpError(HttpError::Kind::TooLarge, QStringLiteral("Body larger than %1 bytes").arg(options.maxBodyBytes),
                        m_messages.badBody, url);
    }
    if (failure != ReplyWatch::Failure::None)
        throw HttpError(HttpError::Kind::Timeout, timeoutText(failure), m_messages.timeout, url);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (isTransportError(reply->error(), status))
        throw HttpError(HttpError::Kind::Network, reply->errorString(), m_messages.network, url);

    HttpResponse response;
    response.status = status;
    response.url = reply->url();
    for (const auto &[name, value] : reply->rawHeaderPairs())
        response.headers.append({name.toLower(), value});
    response.body = watch.takeBody();
    if (watch.failure() == ReplyWatch::Failure::TooLarge) {
        throw HttpError(HttpError::Kind::TooLarge, QStringLiteral("Body larger than %1 bytes").arg(options.maxBodyBytes),
                        m_messages.badBody, url);
    }
    if (response.status == 0)
        throw HttpError(HttpError::Kind::Network, reply->errorString(), m_messages.network, url);
    co_return response;
}

QCoro::Task<boost::json::value> HttpClient::getJson(QUrl url, HttpRequestOptions options)
{
    const HttpResponse response = co_await get(url, options);
    if (response.status >= 400) {
        throw HttpError(HttpError::Kind::Status, QStringLiteral("HTTP %1").arg(response.status), m_messages.status,
                        url, response.status);
    }
    co_return parseJson(response.body, url);
}

std::optional<QString> HttpClient::decodeUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

boost::json::value HttpClient::parseJson(const QByteArray &body, const QUrl &url) const
{
    if (!decodeUtf8(body))
        throw HttpError(HttpError::Kind::BadBody, QStringLiteral("Body is not valid UTF-8"), m_messages.badBody, url);
    boost::system::error_code error;
    boost::json::value value = boost::json::parse(boost::json::string_view(body.constData(), size_t(body.size())), error);
    if (error) {
        throw HttpError(HttpError::Kind::BadBody, QStringLiteral("Body is not valid JSON: %1").arg(QString::fromStdString(error.message())),
                        m_messages.badBody, url);
    }
    return value;
}
