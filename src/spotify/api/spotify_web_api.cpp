/*
 * Sends authorised reads and writes to the Web API and sorts the answers into JSON objects or
 * typed errors. Both request functions follow the same path: get a token from the account, resolve
 * the address onto the API base, send through a client made for that request, then judge the
 * status. A first 401 or 429 makes the function call itself with retried set, and that flag stops
 * a second repeat. The rest is thrown, with reads and writes mapping statuses differently. The
 * account and the clock are held by reference and must outlive this object.
 */
#include "spotify/api/spotify_web_api.h"

#include "core/net/http_client.h"
#include "core/net/http_error.h"
#include "core/time/clock.h"
#include "spotify/api/spotify_api_error.h"
#include "spotify/api/spotify_bad_request_error.h"
#include "spotify/api/spotify_gone_error.h"
#include "spotify/api/spotify_limit_error.h"
#include "spotify/api/spotify_permission_error.h"
#include "spotify/api/spotify_private_playlist_error.h"
#include "spotify/api/spotify_too_large_error.h"
#include "spotify/auth/spotify_account.h"

#include <QPointer>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <algorithm>

namespace {

const QString NotConnected = QStringLiteral("Your account isn\u2019t connected.");
const QString NoInternet = QStringLiteral("No internet connection. Try again.");
const QString TooLong = QStringLiteral("This is taking too long. Try again.");
const QString LoadFailed = QStringLiteral("Couldn\u2019t load this. Try again.");
const QString LoadLater = QStringLiteral("Couldn\u2019t load this. Try again later.");
const QString NoAccess = QStringLiteral("This account doesn\u2019t have access yet.");
const QString PrivatePlaylist = QStringLiteral("This playlist is private.");
const QString Gone = QStringLiteral("This isn\u2019t available anymore.");
const QString SaveFailed = QStringLiteral("Couldn\u2019t save that. Try again.");
const QString CannotChange = QStringLiteral("This playlist can\u2019t be changed.");
const QString AllowEdits = QStringLiteral("Allow Tallowen to edit your playlists.");

// Connecting and waiting for the answer may each take 25 s, as may a silence within the body, but
// the whole request is held to 50 s.
HttpRequestOptions requestOptions(const QString &token)
{
    HttpRequestOptions options;
    options.connectTimeoutMs = SpotifyWebApi::ResponseTimeoutMs;
    options.responseTimeoutMs = SpotifyWebApi::ResponseTimeoutMs;
    options.bodyTimeoutMs = SpotifyWebApi::BodyTimeoutMs;
    // The body's silence is watched above; this bounds a body that trickles in.
    options.totalTimeoutMs = SpotifyWebApi::ResponseTimeoutMs + SpotifyWebApi::BodyTimeoutMs;
    // The bearer token goes only to the API base it was sent to.
    options.followRedirects = false;
    options.headers.append({QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + token.toUtf8()});
    return options;
}

// Socket errors and time-outs get the Web API's sentences; a body that cannot be read keeps its own.
[[noreturn]] void rethrowTransport(const HttpError &error)
{
    switch (error.kind()) {
    case HttpError::Kind::Network: throw SpotifyApiError(NoInternet);
    case HttpError::Kind::Timeout: throw SpotifyApiError(TooLong);
    default: throw error;
    }
}

// The UTF-8 check comes before parsing so that badly encoded text is reported as such. Arrays,
// plain values and an empty body are refused too. The HttpError thrown here passes through getJson
// to its caller, while sendWrite catches it and reports a success without content.
boost::json::object parseObject(const QByteArray &body, const QUrl &url, const QString &userMessage)
{
    if (!HttpClient::decodeUtf8(body))
        throw HttpError(HttpError::Kind::BadBody, QStringLiteral("Body is not valid UTF-8"), userMessage, url);
    boost::system::error_code error;
    boost::json::value value = boost::json::parse(boost::json::string_view(body.constData(), size_t(body.size())), error);
    if (error || !value.is_object())
        throw HttpError(HttpError::Kind::BadBody, QStringLiteral("Body is not a JSON object"), userMessage, url);
    return std::move(value.get_object());
}

} // namespace

SpotifyWebApi::SpotifyWebApi(SpotifyAccount &account, Clock &clock, QObject *parent)
    : QObject(parent)
    , m_account(account)
    , m_clock(clock)
{
}

QUrl SpotifyWebApi::resolve(const QString &address) const
{
    // Scheme, host and port always come from the base, so a paging address naming another host
    // never gets the token.
    const QUrl parsed(address, QUrl::TolerantMode);
    // The path stays percent-encoded from here to setPath, so an escaped character such as "%2F"
    // does not turn into a path separator on the way.
    QString path = parsed.path(QUrl::FullyEncoded);
    if (!path.startsWith(QLatin1Char('/')))
        path.prepend(QLatin1Char('/'));
    QUrl url = m_account.settings().apiBase;
    QString basePath = url.path(QUrl::FullyEncoded);
    // The appended path begins with a slash, so slashes at the end of the base go first; base path
    // "/api/" and "/v1/me" give "/api/v1/me", not "/api//v1/me".
    while (basePath.endsWith(QLatin1Char('/')))
        basePath.chop(1);
    url.setPath(basePath + path, QUrl::TolerantMode);
    // A null query removes the query altogether, so an address without one gets no trailing "?"
    // and inherits none from the base.
    url.setQuery(parsed.hasQuery() ? parsed.query(QUrl::FullyEncoded) : QString(), QUrl::TolerantMode);
    url.setFragment(QString());
    return url;
}

qint64 SpotifyWebApi::retryAfterMs(const QByteArray &header)
{
    constexpr qint64 MinSeconds = 1;
    constexpr qint64 MaxSeconds = 10;
    constexpr qint64 DefaultSeconds = 2;
    const QByteArray text = header.trimmed();
    bool ok = false;
    // "5" gives 5000 ms, "0" and "-3" are raised to 1000, and "120" is lowered to 10000. A header
    // in the date form is not a number and gives the default of 2000.
    qint64 seconds = text.toLongLong(&ok);
    if (!ok) {
        // Digits too many for 64 bits are still a (very long) wait.
        const bool allDigits = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
        seconds = allDigits ? MaxSeconds : DefaultSeconds;
    }
    return std::clamp(seconds, MinSeconds, MaxSeconds) * 1000;
}

QCoro::Task<boost::json::object> SpotifyWebApi::getJson(QString address, bool retried)
{
    // This object may be destroyed while the coroutine is suspended, so the pointer is tested
    // after the token and after the answer, before members are touched again.
    QPointer<SpotifyWebApi> self(this);
    const std::optional<QString> token = co_await m_account.validAccessToken();
    if (!self || !token)
        throw SpotifyApiError(NotConnected);

    const QUrl url = resolve(address);
    HttpResponse response;
    {
        HttpClient client(HttpMessages{NoInternet, TooLong, LoadFailed, LoadFailed}, m_clock);
        try {
            auto request = client.get(url, requestOptions(*token));
            response = co_await std::move(request);
        } catch (const HttpError &error) {
            rethrowTransport(error);
        }
    }
    if (!self)
        throw SpotifyApiError(LoadFailed);

    // Only 200 is a success for a read; another 2xx status ends in the general load error below.
    if (response.status == 200)
        co_return parseObject(response.body, url, LoadFailed);
    // The token is marked expired before the second call asks the account for one again. Both
    // kinds of retry share the flag, so a 401 followed by a 429 is not tried a third time: the 429
    // falls through to the errors below.
    if (response.status == 401 && !retried) {
        m_account.expireToken();
        auto retry = getJson(address, true);
        co_return co_await std::move(retry);
    }
    if (response.status == 429 && !retried) {
        const qint64 waitMs = retryAfterMs(response.header(QByteArrayLiteral("retry-after")));
        co_await m_clock.sleep(waitMs, this);
        auto retry = getJson(address, true);
        co_return co_await std::move(retry);
    }

    const QString path = url.path(QUrl::FullyEncoded);
    switch (response.status) {
    case 400:
        // The wording of the body tells a refused page size from other bad requests, whatever its
        // letter case. Without that word the 400 gets the general load error.
        if (response.body.toLower().contains("limit"))
            throw SpotifyLimitError();
        break;
    case 403:
        // The order matters when the base has no path of its own: "/v1/playlists/abc" is a private
        // playlist, "/v1/me/tracks" means the account has no access, and "/v1/albums/abc" asks the
        // user to try later.
        if (path.contains(QLatin1String("/playlists/")) && !path.startsWith(QLatin1String("/v1/me/")))
            throw SpotifyPrivatePlaylistError(PrivatePlaylist, response.status);
        if (path.startsWith(QLatin1String("/v1/me")))
            throw SpotifyApiError(NoAccess, response.status);
        throw SpotifyApiError(LoadLater, response.status);
    case 404:
        throw SpotifyApiError(Gone, response.status);
    default:
        break;
    }
    throw SpotifyApiError(LoadFailed, response.status);
}

QCoro::Task<std::optional<boost::json::object>> SpotifyWebApi::sendWrite(QByteArray method, QString path,
                                                                         std::optional<boost::json::value> body,
                                                                         bool retried, std::optional<QString> picture)
{
    QPointer<SpotifyWebApi> self(this);
    const std::optional<QString> token = co_await m_account.validAccessToken();
    if (!self || !token)
        throw SpotifyApiError(NotConnected);

    const QUrl url = resolve(path);
    QByteArray payload;
    QByteArray contentType;
    // The picture takes precedence over a JSON body and is sent as the Base64 text itself, not
    // decoded to bytes.
    if (picture) {
        payload = picture->toUtf8();
        contentType = QByteArrayLiteral("image/jpeg");
    } else if (body) {
        payload = QByteArray::fromStdString(boost::json::serialize(*body));
        contentType = QByteArrayLiteral("application/json; charset=utf-8");
    }
    HttpResponse response;
    {
        HttpClient client(HttpMessages{NoInternet, TooLong, SaveFailed, SaveFailed}, m_clock);
        try {
            auto request = client.send(method, url, payload, contentType, requestOptions(*token));
            response = co_await std::move(request);
        } catch (const HttpError &error) {
            rethrowTransport(error);
        }
    }
    if (!self)
        throw SpotifyApiError(SaveFailed);

    if (response.status >= 200 && response.status <= 299) {
        // The write has already succeeded at this point, so a body that cannot be parsed must not
        // surface as a failure.
        try {
            co_return parseObject(response.body, url, SaveFailed);
        } catch (const HttpError &) {
            co_return std::nullopt; // an empty or non-JSON answer is a success without content
        }
    }
    if (response.status == 401 && !retried) {
        m_account.expireToken();
        // The arguments are copied into the second call, which sends the same method, path and
        // body or picture again.
        auto retry = sendWrite(method, path, body, true, picture);
        co_return co_await std::move(retry);
    }
    if (response.status == 429 && !retried) {
        const qint64 waitMs = retryAfterMs(response.header(QByteArrayLiteral("retry-after")));
        co_await m_clock.sleep(waitMs, this);
        auto retry = sendWrite(method, path, body, true, picture);
        co_return co_await std::move(retry);
    }

    switch (response.status) {
    case 400:
        throw SpotifyBadRequestError(SaveFailed);
    // A 403 can mean a missing scope or a playlist that may not be changed. The scope this write
    // needed is picked by its path first, then by the presence of a picture, with playlist editing
    // as the rest. If the account already holds it, asking for permission again would not help, so
    // the error says the playlist can't be changed; otherwise the permission error leads to the
    // prompt.
    case 403: {
        bool granted = false;
        if (url.path(QUrl::FullyEncoded).contains(QLatin1String("/me/library")))
            granted = m_account.canEditLibrary();
        else if (picture)
            granted = m_account.canUploadCovers();
        else
            granted = m_account.canEditPlaylists();
        if (granted)
            throw SpotifyApiError(CannotChange);
        throw SpotifyPermissionError(AllowEdits);
    }
    case 404:
    case 410:
        throw SpotifyGoneError(Gone);
    case 413:
        throw SpotifyTooLargeError(SaveFailed);
    default:
        throw SpotifyApiError(SaveFailed);
    }
}
