#include "support/playback/fake_spotify_playback.h"

#include "spotify/playback/spotify_device_not_found.h"
#include "spotify/webplayer/spotify_playback_error.h"

#include <stdexcept>
#include <utility>

void FakeSpotifyPlayback::failIfAsked()
{
    if (!m_failing)
        return;
    if (m_failureText.isEmpty())
        throw std::runtime_error("no answer");
    throw SpotifyPlaybackError(m_failureText);
}

QCoro::Task<void> FakeSpotifyPlayback::playUri(QString uri, qint64 positionMs)
{
    m_calls << QStringLiteral("playUri %1 %2").arg(uri).arg(positionMs);
    m_playTargets << m_target.value_or(QStringLiteral("page"));
    if (m_holdPlay) {
        if (!m_heldPlay)
            m_heldPlay = std::make_shared<PendingResult<bool>>();
        const auto waitFor = m_heldPlay;
        co_await waitFor->wait();
    }
    if (std::exchange(m_deviceLost, false))
        throw SpotifyDeviceNotFound();
    failIfAsked();
    m_paused = false;
}

void FakeSpotifyPlayback::releasePlay()
{
    m_holdPlay = false;
    if (const auto held = std::exchange(m_heldPlay, nullptr))
        held->settle(true);
}

QCoro::Task<void> FakeSpotifyPlayback::pause()
{
    m_calls << QStringLiteral("pause");
    failIfAsked();
    m_paused = true;
    co_return;
}

QCoro::Task<void> FakeSpotifyPlayback::resume()
{
    m_calls << QStringLiteral("resume");
    failIfAsked();
    m_paused = false;
    co_return;
}

QCoro::Task<void> FakeSpotifyPlayback::seek(qint64 positionMs)
{
    m_calls << QStringLiteral("seek %1").arg(positionMs);
    failIfAsked();
    co_return;
}

QCoro::Task<void> FakeSpotifyPlayback::setDeviceVolume(double level)
{
    m_calls << QStringLiteral("setDeviceVolume %1").arg(level);
    failIfAsked();
    co_return;
}

QCoro::Task<void> FakeSpotifyPlayback::transferTo(QString deviceId, bool play)
{
    m_calls << QStringLiteral("transferTo %1 %2").arg(deviceId, play ? QStringLiteral("play") : QStringLiteral("paused"));
    failIfAsked();
    m_target = deviceId;
    m_paused = !play;
    co_return;
}

QCoro::Task<void> FakeSpotifyPlayback::returnFromDevice(std::optional<QString> uri, bool play, qint64 positionMs)
{
    m_calls << QStringLiteral("returnFromDevice %1 %2 %3")
                   .arg(uri.value_or(QStringLiteral("-")), play ? QStringLiteral("play") : QStringLiteral("paused"))
                   .arg(positionMs);
    const std::optional<QString> previous = std::exchange(m_target, std::nullopt);
    failIfAsked();
    if (uri && play)
        m_paused = false;
    else if (previous)
        m_paused = true;
    co_return;
}

QCoro::Task<QList<SpotifyDevice>> FakeSpotifyPlayback::listDevices()
{
    m_calls << QStringLiteral("listDevices");
    failIfAsked();
    co_return QList<SpotifyDevice>(m_devices); // a copy: co_return of an lvalue moves from it
}

QCoro::Task<void> FakeSpotifyPlayback::pollRemoteState()
{
    m_calls << QStringLiteral("pollRemoteState");
    failIfAsked();
    co_return;
}

QCoro::Task<void> FakeSpotifyPlayback::restart()
{
    m_calls << QStringLiteral("restart");
    failIfAsked();
    co_return;
}
