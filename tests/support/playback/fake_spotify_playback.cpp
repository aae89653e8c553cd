#include "support/playback/fake_spotify_playback.h"

#include "spotify/webplayer/spotify_playback_error.h"

#include <stdexcept>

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
    if (m_holdPlay) {
        if (!m_heldPlay)
            m_heldPlay = std::make_shared<PendingResult<bool>>();
        const auto waitFor = m_heldPlay;
        co_await waitFor->wait();
    }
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
