#include "spotify/playback/spotify_playback.h"

#include "core/appdata/app_data_folder.h"
#include "core/net/http_client.h"
#include "core/net/http_error.h"
#include "core/time/clock.h"
#include "spotify/auth/spotify_account.h"
#include "spotify/playback/spotify_device_not_found.h"
#include "spotify/webplayer/hidden_player_browser.h"
#include "spotify/webplayer/player_browser.h"
#include "spotify/webplayer/player_page_server.h"
#include "spotify/webplayer/spotify_playback_error.h"

#include <QPointer>
#include <QScopeGuard>

#include <boost/json/array.hpp>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

namespace {

const QString ConnectToPlay = QStringLiteral("Connect your account in Settings to play this song.");
const QString NoInternet = QStringLiteral("No internet connection. Try again.");
const QString NeedsPremium = QStringLiteral("Playing this song needs Spotify Premium.");
const QString NotOnThisAccount = QStringLiteral("This song can\u2019t be played on this account.");
const QString CouldNotPlay = QStringLiteral("Couldn\u2019t play this song. Try again.");
const QString DidNotStart = QStringLiteral("The player didn\u2019t start. Try again.");
constexpr int LoggedBodyCharacters = 160;
constexpr int LoggedDeviceCharacters = 6;

HttpRequestOptions requestOptions(const QString &token, qint64 timeoutMs)
{
    HttpRequestOptions options;
    options.connectTimeoutMs = timeoutMs;
    options.responseTimeoutMs = timeoutMs;
    options.bodyTimeoutMs = timeoutMs;
    // The bearer token goes only to the API base it was sent to.
    options.followRedirects = false;
    options.headers.append({QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + token.toUtf8()});
    return options;
}

std::optional<qint64> integerOf(const boost::json::object &map, const char *key)
{
    const boost::json::value *value = map.if_contains(key);
    if (!value)
        return std::nullopt;
    if (value->is_int64())
        return value->get_int64();
    if (value->is_uint64())
        return qint64(std::min<std::uint64_t>(value->get_uint64(), std::uint64_t(INT64_MAX)));
    if (value->is_double() && std::isfinite(value->get_double()))
        return qint64(value->get_double());
    return std::nullopt;
}

QString textOf(const boost::json::object &map, const char *key, const QString &fallback)
{
    const boost::json::value *value = map.if_contains(key);
    if (!value || !value->is_string())
        return fallback;
    return QString::fromStdString(std::string(value->get_string()));
}

bool isTrue(const boost::json::object &map, const char *key)
{
    const boost::json::value *value = map.if_contains(key);
    return value && value->is_bool() && value->get_bool();
}

boost::json::object playBody(const QString &uri, qint64 positionMs)
{
    boost::json::object body;
    body["uris"] = boost::json::array{boost::json::string(uri.toStdString())};
    if (positionMs > 0)
        body["position_ms"] = positionMs;
    return body;
}

boost::json::object transferBody(const QString &deviceId, bool play)
{
    boost::json::object body;
    body["device_ids"] = boost::json::array{boost::json::string(deviceId.toStdString())};
    body["play"] = play;
    return body;
}

QUrlQuery deviceQuery(const QString &deviceId)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("device_id"), deviceId);
    return query;
}

QCoro::Task<QString> awaitWait(std::shared_ptr<PendingResult<QString>> wait)
{
    co_return co_await wait->wait();
}

// For requests whose outcome nobody waits for.
QCoro::Task<void> ignoringFailure(QCoro::Task<void> task)
{
    try {
        co_await std::move(task);
    } catch (...) {
    }
}

} // namespace

SpotifyPlayback::SpotifyPlayback(SpotifyAccount &account, const QString &logPath, const BrowserMaker &makeBrowser,
                                 const WebPlayerSettings &settings, Clock &clock, QObject *parent)
    : SpotifyPlaybackInterface(parent)
    , m_account(account)
    , m_clock(clock)
    , m_log(logPath, clock)
    , m_browser(makeBrowser(m_log))
    , m_server(std::make_unique<PlayerPageServer>(settings, m_log, clock, account))
{
    m_server->setLastProgressReportMs(clock.nowMs());
    connect(m_server.get(), &PlayerPageServer::playerError, this, &SpotifyPlaybackInterface::playbackError);
    // A page that failed before it became ready is of no use any more.
    connect(m_server.get(), &PlayerPageServer::browserCloseNeeded, this, [this] { ignoringFailure(closeBrowser()); });
    connect(m_server.get(), &PlayerPageServer::pageServed, this, [this] { m_browser->pageLoaded(); });
}

SpotifyPlayback::~SpotifyPlayback() = default;

std::unique_ptr<SpotifyPlayback> SpotifyPlayback::create(SpotifyAccount &account, const AppDataFolder &folder, Clock &clock)
{
    const WebPlayerSettings settings = WebPlayerSettings::fromEnvironment();
    const QString profiles = folder.path() + QLatin1Char('/') + HiddenPlayerBrowser::profilesFolderName();
    return std::make_unique<SpotifyPlayback>(
        account, folder.path() + QLatin1Char('/') + PlayerLog::fileName(),
        [settings, profiles](PlayerLog &log) { return std::make_unique<HiddenPlayerBrowser>(settings, profiles, log); },
        settings, clock);
}

// --- reading ---------------------------------------------------------------------------------------

bool SpotifyPlayback::isLinked() const
{
    return m_account.isConnected();
}

QString SpotifyPlayback::deviceId() const
{
    return m_server->deviceId().value_or(QString());
}

bool SpotifyPlayback::isPaused() const
{
    return m_server->estimate().paused;
}

bool SpotifyPlayback::isBrowserRunning() const
{
    return m_browser->isBrowserRunning();
}

qint64 SpotifyPlayback::estimatedPositionMs() const
{
    const PlayerPageServer::Estimate &estimate = m_server->estimate();
    if (estimate.paused)
        return estimate.anchorPositionMs;
    const qint64 position = estimate.anchorPositionMs + std::max<qint64>(0, m_clock.nowMs() - estimate.anchorTimeMs);
    return estimate.durationMs >= 1 ? std::min(position, estimate.durationMs) : position;
}

qint64 SpotifyPlayback::reportedDurationMs() const
{
    return m_server->estimate().durationMs;
}

qint64 SpotifyPlayback::lastProgressReportMs() const
{
    return m_server->lastProgressReportMs().value_or(0);
}

bool SpotifyPlayback::isStateStale() const
{
    const std::optional<qint64> since = m_server->loadingSinceMs();
    return since && (m_clock.nowMs() - *since) / 1000 > StaleLoadingSeconds;
}

void SpotifyPlayback::anchorPosition(bool paused)
{
    PlayerPageServer::Estimate &estimate = m_server->estimate();
    estimate.anchorPositionMs = estimatedPositionMs();
    estimate.anchorTimeMs = m_clock.nowMs();
    estimate.paused = paused;
}

void SpotifyPlayback::sendPageCommand(const QString &command)
{
    m_server->sendPageCommand(command);
}

void SpotifyPlayback::setVolume(double level)
{
    m_server->setVolume(level);
}

QString SpotifyPlayback::notStartedText() const
{
    return m_server->lastSdkError().value_or(DidNotStart);
}

// --- the web player --------------------------------------------------------------------------------

QCoro::Task<std::optional<QString>> SpotifyPlayback::waitForReady(ReadyWait wait, qint64 limitMs)
{
    auto waiting = awaitWithin(m_clock, limitMs, this, awaitWait(std::move(wait)));
    co_return co_await std::move(waiting);
}

QCoro::Task<QString> SpotifyPlayback::ensureReady()
{
    QPointer<SpotifyPlayback> self(this);
    ReadyWait wait = m_server->readyWait();
    if (wait && wait->isFinished() && !wait->hasFailed() && m_server->deviceId())
        co_return *m_server->deviceId();

    if (wait && !wait->isFinished()) {
        // Another caller is starting the player: share its start.
        auto starting = waitForReady(wait, StartWaitMs);
        const std::optional<QString> device = co_await std::move(starting);
        if (!device)
            throw SpotifyPlaybackError(self ? notStartedText() : DidNotStart);
        co_return *device;
    }

    if (wait && m_browser->isBrowserRunning()) {
        // The page said it is not ready; it usually comes back by itself.
        wait = m_server->beginReadyWait();
        auto reconnecting = waitForReady(wait, ReconnectWaitMs);
        const std::optional<QString> device = co_await std::move(reconnecting);
        if (device)
            co_return *device;
        if (!self)
            throw SpotifyPlaybackError(DidNotStart);
        m_log.log(QStringLiteral("the player didn\u2019t reconnect: starting a fresh one"));
        if (m_server->readyWait() == wait)
            m_server->dropReadyWait();
    }

    // The wait exists before anything is awaited, so that callers meanwhile share this start.
    wait = m_server->beginReadyWait();
    if (m_browser->isBrowserRunning()) {
        auto closing = closeBrowser();
        co_await std::move(closing);
        if (!self)
            throw SpotifyPlaybackError(DidNotStart);
    }

    std::exception_ptr failure;
    qint64 pid = 0;
    try {
        if (!m_server->startPageServer())
            throw SpotifyPlaybackError(DidNotStart);
        m_log.log(QStringLiteral("starting the hidden player"));
        auto launching = m_browser->launchBrowser(m_server->launchUrl());
        pid = co_await std::move(launching);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        throw SpotifyPlaybackError(DidNotStart);
    if (failure) {
        if (m_server->readyWait() == wait)
            m_server->dropReadyWait();
        wait->fail(failure);
        std::rethrow_exception(failure);
    }
    // The browser runs in its own process group that dies with the app (the parent-death signal
    // and the group kill on close stand in for a kill-on-close job).
    m_log.log(QStringLiteral("hidden player started (process %1)").arg(pid));

    auto becomingReady = waitForReady(wait, StartWaitMs);
    const std::optional<QString> device = co_await std::move(becomingReady);
    if (device)
        co_return *device;
    if (!self)
        throw SpotifyPlaybackError(DidNotStart);
    m_log.log(QStringLiteral("the hidden player never became ready (35 s)"));
    if (m_server->readyWait() == wait)
        m_server->dropReadyWait();
    // Whoever still waits on this start gets the same answer.
    const QString text = notStartedText();
    wait->fail(std::make_exception_ptr(SpotifyPlaybackError(text)));
    ignoringFailure(closeBrowser());
    throw SpotifyPlaybackError(text);
}

QCoro::Task<QString> SpotifyPlayback::targetDevice()
{
    if (m_target)
        co_return QString(*m_target); // a copy: co_return of an lvalue moves from it
    auto ready = ensureReady();
    co_return co_await std::move(ready);
}

QCoro::Task<void> SpotifyPlayback::closeBrowser()
{
    m_server->forgetDeviceId();
    auto closing = m_browser->closeBrowser();
    co_await std::move(closing);
}

QCoro::Task<void> SpotifyPlayback::restart()
{
    m_log.log(QStringLiteral("restarting the hidden player"));
    m_server->clearLoadingSince();
    QPointer<SpotifyPlayback> self(this);
    auto closing = closeBrowser();
    co_await std::move(closing);
    if (!self)
        co_return;
    m_server->dropReadyWait();
    m_server->setLastProgressReportMs(m_clock.nowMs());
}

QCoro::Task<void> SpotifyPlayback::shutdown()
{
    if (const ReadyWait wait = m_server->readyWait()) {
        m_server->dropReadyWait();
        wait->fail(std::make_exception_ptr(SpotifyPlaybackError(ConnectToPlay)));
    }
    QPointer<SpotifyPlayback> self(this);
    auto closing = closeBrowser();
    co_await std::move(closing);
    if (self)
        m_server->shutdown();
}

void SpotifyPlayback::endBrowserNow()
{
    m_server->forgetDeviceId();
    m_browser->killBrowserNow();
}

// --- player requests -------------------------------------------------------------------------------

QCoro::Task<void> SpotifyPlayback::playUri(QString uri, qint64 positionMs)
{
    QPointer<SpotifyPlayback> self(this);
    const int generation = ++m_playGeneration;
    auto finding = targetDevice();
    QString device = co_await std::move(finding);
    if (!self || generation != m_playGeneration)
        co_return;

    const boost::json::object body = playBody(uri, positionMs);
    const QString playPath = QStringLiteral("/v1/me/player/play");
    bool notFound = false;
    try {
        auto request = put(playPath, boost::json::value(body), deviceQuery(device));
        co_await std::move(request);
    } catch (const SpotifyDeviceNotFound &) {
        notFound = true;
    }
    if (!self)
        co_return;

    if (notFound) {
        // The service may only have lost track of which device is active: make it the active one.
        bool stillNotFound = false;
        try {
            auto transfer = put(QStringLiteral("/v1/me/player"), boost::json::value(transferBody(device, false)));
            co_await std::move(transfer);
            auto retry = put(playPath, boost::json::value(body), deviceQuery(device));
            co_await std::move(retry);
        } catch (const SpotifyDeviceNotFound &) {
            stillNotFound = true;
        }
        if (!self)
            co_return;
        if (stillNotFound) {
            if (m_target)
                throw SpotifyDeviceNotFound();
            m_log.log(QStringLiteral("Spotify no longer knows the player: starting a fresh one"));
            auto restarting = restart();
            co_await std::move(restarting);
            if (!self)
                co_return;
            auto ready = ensureReady();
            device = co_await std::move(ready);
            if (!self || generation != m_playGeneration)
                co_return;
            auto freshPlay = put(playPath, boost::json::value(body), deviceQuery(device));
            co_await std::move(freshPlay);
            if (!self)
                co_return;
        }
    }

    if (generation != m_playGeneration)
        co_return;
    PlayerPageServer::Estimate &estimate = m_server->estimate();
    const qint64 now = m_clock.nowMs();
    estimate.anchorPositionMs = positionMs;
    estimate.paused = false;
    estimate.anchorTimeMs = now;
    m_server->clearLoadingSince();
    m_server->setLastProgressReportMs(now);
}

QCoro::Task<void> SpotifyPlayback::pause()
{
    QPointer<SpotifyPlayback> self(this);
    if (!m_target && m_server->deviceId()) {
        // The page fades out and pauses itself; the Web API is asked only when it does not.
        anchorPosition(true);
        m_server->clearPausedReported();
        sendPageCommand(QStringLiteral("pause"));
        for (qint64 waited = 0; waited < FadePauseWaitMs; waited += FadePauseCheckMs) {
            co_await m_clock.sleep(FadePauseCheckMs, this);
            if (!self)
                co_return;
            if (m_server->pausedReported())
                co_return;
        }
        m_log.log(QStringLiteral("the player didn\u2019t fade-pause in time: pausing it directly"));
    }
    auto finding = targetDevice();
    const QString device = co_await std::move(finding);
    if (!self)
        co_return;
    anchorPosition(true);
    auto request = put(QStringLiteral("/v1/me/player/pause"), std::nullopt, deviceQuery(device));
    co_await std::move(request);
}

QCoro::Task<void> SpotifyPlayback::resume()
{
    QPointer<SpotifyPlayback> self(this);
    auto finding = targetDevice();
    const QString device = co_await std::move(finding);
    if (!self)
        co_return;
    anchorPosition(false);
    if (!m_target)
        sendPageCommand(QStringLiteral("play"));
    auto request = put(QStringLiteral("/v1/me/player/play"), std::nullopt, deviceQuery(device));
    co_await std::move(request);
}

QCoro::Task<void> SpotifyPlayback::seek(qint64 positionMs)
{
    QPointer<SpotifyPlayback> self(this);
    auto finding = targetDevice();
    const QString device = co_await std::move(finding);
    if (!self)
        co_return;
    const qint64 now = m_clock.nowMs();
    PlayerPageServer::Estimate &estimate = m_server->estimate();
    estimate.anchorPositionMs = positionMs;
    estimate.anchorTimeMs = now;
    // Reports already on their way still name the old position.
    m_server->setIgnoreProgressUntilMs(now + SeekSettleMs);
    QUrlQuery query = deviceQuery(device);
    query.addQueryItem(QStringLiteral("position_ms"), QString::number(positionMs));
    auto request = put(QStringLiteral("/v1/me/player/seek"), std::nullopt, query);
    co_await std::move(request);
}

QCoro::Task<void> SpotifyPlayback::setDeviceVolume(double level)
{
    if (!m_target)
        co_return;
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("volume_percent"), QString::number(qRound(std::clamp(level, 0.0, 1.0) * 100)));
    query.addQueryItem(QStringLiteral("device_id"), *m_target);
    auto request = put(QStringLiteral("/v1/me/player/volume"), std::nullopt, query);
    co_await std::move(request);
}

QCoro::Task<void> SpotifyPlayback::transferTo(QString deviceId, bool play)
{
    QPointer<SpotifyPlayback> self(this);
    auto request = put(QStringLiteral("/v1/me/player"), boost::json::value(transferBody(deviceId, play)));
    co_await std::move(request);
    if (self)
        m_target = deviceId;
}

QCoro::Task<void> SpotifyPlayback::returnFromDevice(std::optional<QString> uri, bool play, qint64 positionMs)
{
    QPointer<SpotifyPlayback> self(this);
    const bool hadTarget = m_target.has_value();
    const QString previous = m_target.value_or(QString());
    m_target.reset();
    if (hadTarget) {
        try {
            auto request = put(QStringLiteral("/v1/me/player/pause"), std::nullopt, deviceQuery(previous));
            co_await std::move(request);
        } catch (...) {
            // The device may be gone already; the song carries on here regardless.
        }
        if (!self)
            co_return;
    }
    if (uri && play) {
        auto request = playUri(*uri, positionMs);
        co_await std::move(request);
    }
}

QCoro::Task<QList<SpotifyDevice>> SpotifyPlayback::listDevices()
{
    QPointer<SpotifyPlayback> self(this);
    auto reading = getJson(QStringLiteral("/v1/me/player/devices"));
    const std::optional<boost::json::object> map = co_await std::move(reading);
    QList<SpotifyDevice> devices;
    if (!self || !map)
        co_return devices;
    const boost::json::value *list = map->if_contains("devices");
    if (!list || !list->is_array())
        co_return devices;
    const QString own = deviceId();
    for (const boost::json::value &element : list->get_array()) {
        if (!element.is_object())
            continue;
        const boost::json::object &entry = element.get_object();
        const boost::json::value *id = entry.if_contains("id");
        if (!id || id->is_null())
            continue;
        QString idText;
        if (id->is_string())
            idText = QString::fromStdString(std::string(id->get_string()));
        else
            idText = QString::fromStdString(boost::json::serialize(*id));
        const QString name = textOf(entry, "name", QStringLiteral("Device"));
        // The page's own device, and the web players of other copies of the app.
        if ((!own.isEmpty() && idText == own) || name == QLatin1String("Tallowen Player")
            || name == QLatin1String("Quorvex Player"))
            continue;
        devices.append(SpotifyDevice{idText, name, textOf(entry, "type", QString()), isTrue(entry, "is_restricted")});
    }
    co_return devices;
}

QCoro::Task<void> SpotifyPlayback::pollRemoteState()
{
    if (!m_target)
        co_return;
    QPointer<SpotifyPlayback> self(this);
    const quint64 generation = m_commandGeneration;
    auto reading = getJson(QStringLiteral("/v1/me/player"));
    const std::optional<boost::json::object> map = co_await std::move(reading);
    // A pause, play or seek sent meanwhile is newer than this answer.
    if (!self || !map || generation != m_commandGeneration)
        co_return;
    PlayerPageServer::Estimate &estimate = m_server->estimate();
    if (const boost::json::value *item = map->if_contains("item"); item && item->is_object()) {
        if (const std::optional<qint64> duration = integerOf(item->get_object(), "duration_ms"))
            estimate.durationMs = *duration;
    }
    const qint64 now = m_clock.nowMs();
    if (now >= m_server->ignoreProgressUntilMs()) {
        if (const std::optional<qint64> progress = integerOf(*map, "progress_ms"))
            estimate.anchorPositionMs = *progress;
        estimate.paused = !isTrue(*map, "is_playing");
        estimate.anchorTimeMs = now;
    }
}

// --- the two request kinds -------------------------------------------------------------------------

QCoro::Task<std::optional<QString>> SpotifyPlayback::accessToken()
{
    try {
        auto token = m_account.validAccessToken();
        co_return co_await std::move(token);
    } catch (...) {
        co_return std::nullopt;
    }
}

QCoro::Task<void> SpotifyPlayback::put(QString path, std::optional<boost::json::value> body, QUrlQuery query, bool retried)
{
    QPointer<SpotifyPlayback> self(this);
    // A state read that was asked for before this command has been answered may describe the
    // device before it: it must not undo what the command did (see pollRemoteState).
    ++m_commandGeneration;
    const auto answered = qScopeGuard([self] {
        if (self)
            ++self->m_commandGeneration;
    });
    auto asking = accessToken();
    const std::optional<QString> token = co_await std::move(asking);
    if (!self)
        throw SpotifyPlaybackError(CouldNotPlay);
    if (!token || token->isEmpty())
        throw SpotifyPlaybackError(m_account.isConnected() && m_account.isOffline() ? NoInternet : ConnectToPlay);

    QUrl url = m_account.settings().apiBase;
    QString basePath = url.path();
    while (basePath.endsWith(QLatin1Char('/')))
        basePath.chop(1);
    url.setPath(basePath + path);
    url.setQuery(query);
    QByteArray payload;
    QByteArray contentType;
    if (body) {
        payload = QByteArray::fromStdString(boost::json::serialize(*body));
        contentType = QByteArrayLiteral("application/json");
    }

    HttpResponse response;
    {
        HttpClient client(HttpMessages{NoInternet, CouldNotPlay, CouldNotPlay, CouldNotPlay}, m_clock);
        try {
            auto request = client.send(QByteArrayLiteral("PUT"), url, payload, contentType,
                                       requestOptions(*token, PutTimeoutMs));
            response = co_await std::move(request);
        } catch (const HttpError &error) {
            if (error.kind() == HttpError::Kind::Network)
                throw SpotifyPlaybackError(NoInternet);
            throw;
        }
    }
    if (!self)
        throw SpotifyPlaybackError(CouldNotPlay);

    QString line = QStringLiteral("api PUT ") + path;
    const QString device = query.queryItemValue(QStringLiteral("device_id"), QUrl::FullyDecoded);
    if (query.hasQueryItem(QStringLiteral("device_id")))
        line += QStringLiteral(" (device ") + device.left(LoggedDeviceCharacters) + QChar(0x2026) + QLatin1Char(')');
    line += QStringLiteral(" -> ") + QString::number(response.status);
    if (response.status >= 300)
        line += QLatin1Char(' ') + PlayerLog::oneLine(QString::fromUtf8(response.body).left(LoggedBodyCharacters), LoggedBodyCharacters);
    m_log.log(line);

    const int status = response.status;
    if (status >= 200 && status <= 299)
        co_return;
    if (status == 401 && !retried) {
        m_account.expireToken();
        auto retry = put(path, body, query, true);
        co_await std::move(retry);
        co_return;
    }
    if (status == 404)
        throw SpotifyDeviceNotFound();
    if (status == 403)
        throw SpotifyPlaybackError(response.body.contains("PREMIUM") ? NeedsPremium : NotOnThisAccount);
    if (status == 429 && !retried) {
        co_await m_clock.sleep(RateLimitWaitMs, this);
        if (!self)
            throw SpotifyPlaybackError(CouldNotPlay);
        auto retry = put(path, body, query, true);
        co_await std::move(retry);
        co_return;
    }
    throw SpotifyPlaybackError(CouldNotPlay);
}

QCoro::Task<std::optional<boost::json::object>> SpotifyPlayback::getJson(QString path, bool retried)
{
    QPointer<SpotifyPlayback> self(this);
    auto asking = accessToken();
    const std::optional<QString> token = co_await std::move(asking);
    if (!self || !token || token->isEmpty())
        co_return std::nullopt;

    QUrl url = m_account.settings().apiBase;
    QString basePath = url.path();
    while (basePath.endsWith(QLatin1Char('/')))
        basePath.chop(1);
    url.setPath(basePath + path);

    HttpResponse response;
    {
        HttpClient client(HttpMessages{NoInternet, CouldNotPlay, CouldNotPlay, CouldNotPlay}, m_clock);
        try {
            auto request = client.get(url, requestOptions(*token, GetTimeoutMs));
            response = co_await std::move(request);
        } catch (const HttpError &error) {
            if (error.kind() == HttpError::Kind::Network)
                throw SpotifyPlaybackError(NoInternet);
            throw;
        }
    }
    if (!self)
        co_return std::nullopt;
    if (response.status == 401 && !retried) {
        m_account.expireToken();
        auto retry = getJson(path, true);
        co_return co_await std::move(retry);
    }
    if (response.status != 200 || response.body.isEmpty())
        co_return std::nullopt;
    boost::system::error_code error;
    boost::json::value value = boost::json::parse(
        boost::json::string_view(response.body.constData(), size_t(response.body.size())), error);
    if (error || !value.is_object())
        co_return std::nullopt;
    co_return std::move(value.get_object());
}
