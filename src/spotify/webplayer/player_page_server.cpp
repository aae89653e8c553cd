/*
 * Serves the web player page on a loopback address and answers the requests the page then makes.
 * After startPageServer, launchUrl gives an address that works once and redirects to the page;
 * serving the page moves it to a new path token, which its later requests must carry. The page
 * polls for volume and commands, and its reports update the device id, the position estimate and
 * the error state kept here. A wait from beginReadyWait is settled by the page's /ready request or
 * failed by a fatal player error.
 */
#include "spotify/webplayer/player_page_server.h"

#include "core/auth/constant_time.h"
#include "core/time/clock.h"
#include "platform/browser/random_alphanumeric.h"
#include "spotify/auth/spotify_account.h"
#include "spotify/webplayer/player_error_text.h"
#include "spotify/webplayer/player_log.h"
#include "spotify/webplayer/player_page.h"
#include "spotify/webplayer/spotify_playback_error.h"

#include <QRegularExpression>

#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>

#include <exception>

namespace {

const QByteArray JsonType = QByteArrayLiteral("application/json");

QByteArray json(const boost::json::object &object)
{
    return QByteArray::fromStdString(boost::json::serialize(object));
}

QString queryValue(const QUrlQuery &query, const char *key)
{
    // Full decoding undoes the page's encodeURIComponent, so "%3A" comes back as ":". A missing
    // key gives an empty string.
    return query.queryItemValue(QLatin1String(key), QUrl::FullyDecoded);
}

std::optional<qint64> integerValue(const QString &text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    // toLongLong gives 0 for unreadable text, so the flag is what tells "0" from "abc".
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

} // namespace

PlayerPageServer::PlayerPageServer(WebPlayerSettings settings, PlayerLog &log, Clock &clock, TokenSource tokens,
                                   std::function<void()> expireToken, QObject *parent)
    : QObject(parent)
    , m_settings(std::move(settings))
    , m_log(log)
    , m_clock(clock)
    , m_tokens(std::move(tokens))
    , m_expireToken(std::move(expireToken))
    , m_pathToken(randomAlphanumeric(PathTokenLength))
{
    m_estimate.anchorTimeMs = m_clock.nowMs();
}

// Both callbacks hold the account by reference, so it must outlive this server and any token
// request still under way.
PlayerPageServer::PlayerPageServer(WebPlayerSettings settings, PlayerLog &log, Clock &clock, SpotifyAccount &account,
                                   QObject *parent)
    : PlayerPageServer(
          std::move(settings), log, clock, [&account] { return account.validAccessToken(); },
          [&account] { account.expireToken(); }, parent)
{
}

PlayerPageServer::~PlayerPageServer()
{
}

bool PlayerPageServer::startPageServer()
{
    if (m_server && m_server->isListening())
        return true;
    auto server = std::make_unique<LoopbackHttpServer>(
        [this](const LoopbackHttpServer::Request &request, const LoopbackHttpServer::Responder &responder) {
            try {
                handlePageRequest(request, responder);
            } catch (const std::exception &) {
                // One request's failure does not stop the server.
                responder.respond(500, QByteArrayLiteral("Internal error"));
            }
        },
        m_clock);
    // The page hands out access tokens: only the app's own user's processes (its browser) may ask.
    server->setSameUserOnly(true);
    // Port 0 lets the system pick a free port. The server is stored only once it listens, so a
    // failed start doesn't replace m_server.
    if (!server->listen(0))
        return false;
    m_server = std::move(server);
    return true;
}

void PlayerPageServer::shutdown()
{
    if (m_server)
        m_server->close();
    m_server.reset();
    // A launch address not yet used ends with the server. An open ready wait is left as it is.
    m_launchToken.clear();
}

bool PlayerPageServer::isListening() const
{
    return m_server && m_server->isListening();
}

QUrl PlayerPageServer::pageUrl() const
{
    // This address changes once the page has been served, because that replaces m_pathToken.
    return m_server ? m_server->url(QLatin1Char('/') + m_pathToken + QStringLiteral("/player")) : QUrl();
}

QUrl PlayerPageServer::launchUrl()
{
    if (!m_server)
        return {};
    // Each call replaces the token, so only the newest launch address works.
    m_launchToken = randomAlphanumeric(PathTokenLength);
    return m_server->url(QStringLiteral("/launch/") + m_launchToken);
}

bool PlayerPageServer::isOwnHost(const QByteArray &host) const
{
    return m_server && host == "127.0.0.1:" + QByteArray::number(m_server->port());
}

void PlayerPageServer::setVolume(double volume)
{
    m_volume = qBound(0.0, volume, 1.0);
}

void PlayerPageServer::sendPageCommand(const QString &command)
{
    // The page acts on a higher number, so the same command sent twice still runs twice if a poll
    // falls between. Of two commands sent before one poll, it sees only the second.
    ++m_commandSequence;
    m_command = command;
}

PlayerPageServer::ReadyWait PlayerPageServer::beginReadyWait()
{
    // /ready settles the newest wait; holders of an earlier one keep it, but it is no longer
    // reached from here.
    m_readyWait = std::make_shared<PendingResult<QString>>();
    return m_readyWait;
}

void PlayerPageServer::handlePageRequest(const LoopbackHttpServer::Request &request,
                                         const LoopbackHttpServer::Responder &responder)
{
    // A page elsewhere that names this port (or a rebound host name) gets nothing.
    if (!isOwnHost(request.header("host"))) {
        responder.respond(403, QByteArrayLiteral("Forbidden"));
        return;
    }
    const QString &path = request.path;
    const QString launchPrefix = QStringLiteral("/launch/");
    // The token is empty before the first launch and after use. Without the first check, a bare
    // "/launch/" would be compared as empty against empty.
    if (!m_launchToken.isEmpty() && path.startsWith(launchPrefix)
        && constantTimeEquals(path.mid(launchPrefix.size()), m_launchToken)) {
        // Cleared at the first visit; a second one falls through to the path token check and gets
        // 404.
        m_launchToken.clear();
        const QByteArray page = (QLatin1Char('/') + m_pathToken + QStringLiteral("/player")).toLatin1();
        responder.respond(302, QByteArray(), QByteArray(), {{"Location", page}});
        return;
    }
    // "/" + token, then the sub-path ("/player", "/token", ...) or nothing.
    const QString token = path.mid(1, PathTokenLength);
    const QString subPath = path.mid(1 + PathTokenLength);
    // The slash rule rejects a path where more characters follow the token directly, such as the
    // token plus "x".
    if (!path.startsWith(QLatin1Char('/')) || !constantTimeEquals(token, m_pathToken)
        || (!subPath.isEmpty() && !subPath.startsWith(QLatin1Char('/')))) {
        responder.respond(404, QByteArrayLiteral("Not found"));
        return;
    }
    const QString message = queryValue(request.query, "message");

    // The page sends these two continually, and they would crowd out the other lines in the log.
    if (subPath != QLatin1String("/volume") && subPath != QLatin1String("/progress")) {
        QString line = QStringLiteral("page ") + PlayerLog::oneLine(subPath, 100);
        if (subPath == QLatin1String("/sdk-error") || subPath == QLatin1String("/state") || subPath == QLatin1String("/log"))
            line += QStringLiteral(": ") + PlayerLog::oneLine(message);
        m_log.log(line);
    }

    if (subPath == QLatin1String("/player")) {
        // The token the page was loaded under has been seen by whoever followed the launch
        // address; the page itself goes on under a fresh one that only it knows.
        m_pathToken = randomAlphanumeric(PathTokenLength);
        // Built after the token changed, so the script already holds the new prefix. Loading the
        // old address again gives 404.
        responder.respond(200, PlayerPage::html(m_settings.playbackScriptUrl, QLatin1Char('/') + m_pathToken),
                          QByteArrayLiteral("text/html; charset=utf-8"));
        Q_EMIT pageServed();
    } else if (subPath == QLatin1String("/token")) {
        answerToken(responder);
    } else if (subPath == QLatin1String("/volume")) {
        boost::json::object body;
        body["volume"] = m_volume;
        body["cmd"] = m_command.toStdString();
        body["cmd_seq"] = m_commandSequence;
        responder.respond(200, json(body), JsonType);
    } else if (subPath == QLatin1String("/ready")) {
        const QString device = queryValue(request.query, "device_id");
        // A report without an id leaves the known device and the wait unchanged.
        if (!device.isEmpty()) {
            m_log.log(QStringLiteral("ready as device ") + PlayerLog::oneLine(device.left(6)) + QChar(0x2026));
            m_deviceId = device;
            m_lastSdkError.reset();
            if (m_readyWait)
                m_readyWait->settle(device);
        }
        responder.respond(204, QByteArray(), QByteArray());
    } else if (subPath == QLatin1String("/not-ready")) {
        m_deviceId.reset();
        responder.respond(204, QByteArray(), QByteArray());
    } else if (subPath == QLatin1String("/state")) {
        if (message.startsWith(QLatin1String("paused")))
            m_pausedReported = true;
        responder.respond(204, QByteArray(), QByteArray());
    } else if (subPath == QLatin1String("/log")) {
        responder.respond(204, QByteArray(), QByteArray());
    } else if (subPath == QLatin1String("/progress")) {
        handleProgress(request.query);
        responder.respond(204, QByteArray(), QByteArray());
    } else if (subPath == QLatin1String("/sdk-error")) {
        responder.respond(204, QByteArray(), QByteArray());
        // The reply goes out first, because this call may emit browserCloseNeeded.
        handleSdkError(message);
    } else {
        responder.respond(404, QByteArrayLiteral("Not found"));
    }
    // Also emitted for an unknown sub-path, but not for requests turned away before the token
    // matched. A token reply may still be pending.
    Q_EMIT pageRequested(subPath);
}

void PlayerPageServer::answerToken(const LoopbackHttpServer::Responder &responder)
{
    // The lambda captures nothing: it ends with this method, while the coroutine may still be
    // waiting. Parameters are copied into the coroutine, so it doesn't depend on the lambda or
    // this object.
    auto task = [](TokenSource tokens, LoopbackHttpServer::Responder reply) -> QCoro::Task<void> {
        std::optional<QString> token;
        try {
            auto pending = tokens();
            token = co_await std::move(pending);
        } catch (const std::exception &) {
            token.reset();
        }
        // A failed and an empty token are answered alike. The page turns the 401 into an
        // /sdk-error saying authorization is needed, which playerErrorText maps to the reconnect
        // sentence.
        if (!token || token->isEmpty()) {
            reply.respond(401, QByteArrayLiteral("{\"error\":\"authorization_required\"}"), JsonType);
            co_return;
        }
        boost::json::object body;
        body["access_token"] = token->toStdString();
        reply.respond(200, json(body), JsonType);
    };
    // Not awaited: the task starts at once and carries on after the returned handle is gone.
    task(m_tokens, responder);
}

void PlayerPageServer::handleProgress(const QUrlQuery &query)
{
    const QString positionText = queryValue(query, "position_ms");
    const QString durationText = queryValue(query, "duration_ms");
    const bool paused = queryValue(query, "paused") == QLatin1String("1");
    const bool loading = queryValue(query, "loading") == QLatin1String("1");
    const qint64 duration = integerValue(durationText).value_or(0);
    const qint64 now = m_clock.nowMs();

    if (paused)
        m_pausedReported = true;
    // Logs the first report and then changes of the pause state. This must run before the estimate
    // is updated below, or no change would show.
    if (!m_firstReportLogged || paused != m_estimate.paused) {
        m_log.log(QStringLiteral("report: ") + (paused ? QStringLiteral("paused") : QStringLiteral("playing"))
                  + QStringLiteral(" at ") + PlayerLog::oneLine(positionText, 20) + QStringLiteral(" of ")
                  + PlayerLog::oneLine(durationText, 20) + QStringLiteral(" ms"));
        m_firstReportLogged = true;
    }
    m_lastProgressReportMs = now;
    // Keeps the time loading began: reports of loading at 1000, 1500 and 2000 leave it at 1000. A
    // pause or a finished load clears it.
    if (!loading || paused)
        m_loadingSinceMs.reset();
    else if (!m_loadingSinceMs)
        m_loadingSinceMs = now;
    // Reports without a usable duration, or before m_ignoreProgressUntilMs, leave the estimate
    // alone but still count as the latest report.
    if (duration > 0 && now >= m_ignoreProgressUntilMs) {
        if (const std::optional<qint64> position = integerValue(positionText))
            m_estimate.anchorPositionMs = *position;
        m_estimate.durationMs = duration;
        m_estimate.paused = paused;
        m_estimate.anchorTimeMs = now;
    }
}

void PlayerPageServer::handleSdkError(const QString &message)
{
    const QString text = playerErrorText(message);
    // Must come before the fatal check, which also matches authentication_error. Once the page has
    // been ready, the error expires the token and the user sees nothing; during a start it falls
    // through and fails the wait.
    if (message.contains(QLatin1String("authentication_error")) && m_readyWait && m_readyWait->isFinished()) {
        // Ready before: the token went stale, and the page's next request gets a fresh one.
        if (m_expireToken)
            m_expireToken();
        return;
    }
    // A failed connection often follows a more exact error, so it is passed on only if none is
    // stored. After an account_error it is dropped; /ready clears the stored text.
    if (!message.contains(QLatin1String("could not connect")) || !m_lastSdkError) {
        m_lastSdkError = text;
        Q_EMIT playerError(text);
    }
    static const QRegularExpression fatal(QStringLiteral("authentication_error|account_error|initialization_error"));
    if (fatal.match(message).hasMatch() && m_readyWait && !m_readyWait->isFinished()) {
        // Taken out of the member first, so a further fatal error finds no wait to fail again.
        const ReadyWait wait = std::exchange(m_readyWait, {});
        wait->fail(std::make_exception_ptr(SpotifyPlaybackError(text)));
        Q_EMIT browserCloseNeeded();
    }
}
