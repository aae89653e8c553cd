#pragma once

#include "core/async/pending_result.h"
#include "player/spotify/spotify_playback.h"

#include <QString>
#include <QStringList>

#include <memory>

// Spotify playback without Spotify: linked or not, a page device or none, requests that succeed,
// wait for the test, or fail with a user text. Records every request.
class FakeSpotifyPlayback final : public SpotifyPlayback
{
    Q_OBJECT
public:
    using SpotifyPlayback::SpotifyPlayback;

    bool isLinked() const override { return m_linked; }
    QString deviceId() const override { return m_deviceId; }
    bool isPaused() const override { return m_paused; }

    QCoro::Task<void> playUri(QString uri, qint64 positionMs = 0) override;
    QCoro::Task<void> pause() override;
    QCoro::Task<void> resume() override;
    QCoro::Task<void> seek(qint64 positionMs) override;
    void setVolume(double level) override { m_volume = level; }

    void setLinked(bool linked) { m_linked = linked; }
    void setDeviceId(const QString &id) { m_deviceId = id; }
    void setPaused(bool paused) { m_paused = paused; }
    // The next requests fail: with a SpotifyPlaybackError carrying `text`, or, when it is empty,
    // with an error that carries no sentence.
    void failRequests(const QString &text) { m_failing = true; m_failureText = text; }
    void succeedRequests() { m_failing = false; }
    // playUri waits until releasePlay().
    void holdPlay() { m_holdPlay = true; }
    void releasePlay();
    void reportError(const QString &text) { Q_EMIT playbackError(text); }

    QStringList calls() const { return m_calls; }
    double volume() const { return m_volume; }

private:
    void failIfAsked();

    bool m_linked = true;
    QString m_deviceId;
    bool m_paused = true;
    bool m_failing = false;
    QString m_failureText;
    bool m_holdPlay = false;
    std::shared_ptr<PendingResult<bool>> m_heldPlay;
    QStringList m_calls;
    double m_volume = -1;
};
