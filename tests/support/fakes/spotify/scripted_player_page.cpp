#include "support/fakes/spotify/scripted_player_page.h"

#include "spotify/webplayer/spotify_playback_error.h"
#include "support/fakes/spotify/fake_spotify_web_api.h"

#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QUrlQuery>

#include <boost/json/parse.hpp>

QCoro::Task<qint64> ScriptedPlayerPage::launchBrowser(QUrl url)
{
    m_launches.append(url);
    if (m_launchFailure) {
        const QString text = *std::exchange(m_launchFailure, std::nullopt);
        throw SpotifyPlaybackError(text);
    }
    m_running = true;
    m_pageBase.clear();
    if (!m_readyIds.isEmpty()) {
        const QString id = m_readyIds.takeFirst();
        QPointer<ScriptedPlayerPage> self(this);
        QTimer::singleShot(0, this, [this, id] {
            if (!m_running || !loadPage())
                return;
            if (m_api)
                m_api->addDevice(FakeSpotifyWebApi::Device{id, QStringLiteral("Tallowen Player")});
            ready(id);
        });
    }
    co_return 4000 + m_launches.size();
}

QCoro::Task<void> ScriptedPlayerPage::closeBrowser()
{
    if (m_running)
        ++m_closes;
    m_running = false;
    co_return;
}

void ScriptedPlayerPage::killBrowserNow()
{
    if (m_running)
        ++m_closes;
    m_running = false;
}

void ScriptedPlayerPage::readyOnLaunch(const QStringList &deviceIds, FakeSpotifyWebApi *api)
{
    m_readyIds = deviceIds;
    m_api = api;
}

void ScriptedPlayerPage::crash()
{
    m_running = false;
    Q_EMIT browserExited();
}

bool ScriptedPlayerPage::loadPage()
{
    const QUrl launch = lastLaunchUrl();
    const RawHttpAnswer redirect = rawHttpGet(launch.port(), launch.path(QUrl::FullyEncoded).toLatin1());
    if (redirect.status != 302)
        return false;
    const RawHttpAnswer page = rawHttpGet(launch.port(), redirect.headers.value("location"));
    if (page.status != 200)
        return false;
    // As the page's script does: its requests go below the base the server wrote into it.
    static const QRegularExpression base(QStringLiteral("var base = '([^']*)';"));
    const QRegularExpressionMatch match = base.match(QString::fromUtf8(page.body));
    if (!match.hasMatch())
        return false;
    m_pageBase = match.captured(1).toLatin1();
    return true;
}

RawHttpAnswer ScriptedPlayerPage::request(const QString &subPathAndQuery)
{
    return rawHttpGet(lastLaunchUrl().port(), m_pageBase + subPathAndQuery.toUtf8());
}

namespace {

QString encoded(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace

void ScriptedPlayerPage::ready(const QString &deviceId)
{
    m_deviceId = deviceId;
    request(QStringLiteral("/ready?device_id=") + encoded(deviceId));
}

void ScriptedPlayerPage::tellService(qint64 positionMs, qint64 durationMs, bool paused)
{
    if (!m_api || m_deviceId.isEmpty() || !m_api->device(m_deviceId))
        return;
    FakeSpotifyWebApi::PlayerState state = m_api->playerState().value_or(FakeSpotifyWebApi::PlayerState());
    if (state.deviceId != m_deviceId || state.uri.isEmpty())
        state.uri = QStringLiteral("spotify:track:x");
    state.deviceId = m_deviceId;
    state.progressMs = positionMs;
    state.durationMs = durationMs;
    state.playing = !paused;
    m_api->setPlayerState(state);
}

void ScriptedPlayerPage::notReady()
{
    request(QStringLiteral("/not-ready"));
}

void ScriptedPlayerPage::progress(qint64 positionMs, qint64 durationMs, bool paused, bool loading)
{
    tellService(positionMs, durationMs, paused);
    request(QStringLiteral("/progress?position_ms=%1&duration_ms=%2&paused=%3&loading=%4")
                .arg(positionMs)
                .arg(durationMs)
                .arg(paused ? 1 : 0)
                .arg(loading ? 1 : 0));
}

void ScriptedPlayerPage::state(const QString &message)
{
    if (message.startsWith(QLatin1String("paused")) && m_api) {
        if (const auto playing = m_api->playerState(); playing && playing->deviceId == m_deviceId)
            tellService(playing->progressMs, playing->durationMs, true);
    }
    request(QStringLiteral("/state?message=") + encoded(message));
}

void ScriptedPlayerPage::sdkError(const QString &message)
{
    request(QStringLiteral("/sdk-error?message=") + encoded(message));
}

ScriptedPlayerPage::VolumeAnswer ScriptedPlayerPage::pollVolume()
{
    VolumeAnswer answer;
    const RawHttpAnswer reply = request(QStringLiteral("/volume"));
    boost::system::error_code error;
    const boost::json::value value = boost::json::parse(reply.body.toStdString(), error);
    if (error || !value.is_object())
        return answer;
    const boost::json::object &object = value.get_object();
    if (const auto *volume = object.if_contains("volume"); volume && volume->is_number())
        answer.volume = volume->to_number<double>();
    if (const auto *command = object.if_contains("cmd"); command && command->is_string())
        answer.command = QString::fromStdString(std::string(command->get_string()));
    if (const auto *sequence = object.if_contains("cmd_seq"); sequence && sequence->is_int64())
        answer.sequence = sequence->get_int64();
    return answer;
}
