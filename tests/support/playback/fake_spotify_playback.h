#pragma once

#include "core/async/pending_result.h"
#include "spotify/playback/spotify_playback_interface.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// Spotify playback without Spotify: linked or not, a page device or none, requests that succeed,
// wait for the test, or fail with a user text. Records every request.
class FakeSpotifyPlayback final : public SpotifyPlaybackInterface
{
    Q_OBJECT
public:
    using SpotifyPlaybackInterface::SpotifyPlaybackInterface;

    bool isLinked() const override { return m_linked; }
    QString deviceId() const override { return m_deviceId; }
    bool isPaused() const override { return m_paused; }
    std::optional<QString> target() const override { return m_target; }
    void setTarget(const std::optional<QString> &deviceId) override { m_target = deviceId; }
    qint64 estimatedPositionMs() const override { return m_positionMs; }
    qint64 reportedDurationMs() const override { return m_durationMs; }
    qint64 lastProgressReportMs() const override { return m_lastReportMs; }
    bool isStateStale() const override { return m_stale; }
    void log(const QString &message) const override { m_logLines << message; }

    QCoro::Task<void> playUri(QString uri, qint64 positionMs = 0) override;
    QCoro::Task<void> pause() override;
    QCoro::Task<void> resume() override;
    QCoro::Task<void> seek(qint64 positionMs) override;
    void setVolume(double level) override { m_volume = level; }
    QCoro::Task<void> setDeviceVolume(double level) override;
    QCoro::Task<void> transferTo(QString deviceId, bool play) override;
    QCoro::Task<void> returnFromDevice(std::optional<QString> uri, bool play, qint64 positionMs) override;
    QCoro::Task<QList<SpotifyDevice>> listDevices() override;
    QCoro::Task<void> pollRemoteState() override;
    QCoro::Task<void> restart() override;

    void setLinked(bool linked) { m_linked = linked; }
    void setDeviceId(const QString &id) { m_deviceId = id; }
    void setPaused(bool paused) { m_paused = paused; }
    // What the page or the device last reported.
    void setReport(qint64 positionMs, qint64 durationMs, bool paused, qint64 atMs)
    {
        m_positionMs = positionMs;
        m_durationMs = durationMs;
        m_paused = paused;
        m_lastReportMs = atMs;
    }
    void setPosition(qint64 positionMs) { m_positionMs = positionMs; }
    void setLastProgressReport(qint64 atMs) { m_lastReportMs = atMs; }
    void setStale(bool stale) { m_stale = stale; }
    void setDevices(const QList<SpotifyDevice> &devices) { m_devices = devices; }
    // The next requests fail: with a SpotifyPlaybackError carrying `text`, or, when it is empty,
    // with an error that carries no sentence.
    void failRequests(const QString &text) { m_failing = true; m_failureText = text; }
    void succeedRequests() { m_failing = false; }
    // The next playUri fails with SpotifyDeviceNotFound, as for a device that is gone.
    void loseDeviceOnNextPlay() { m_deviceLost = true; }
    // playUri waits until releasePlay().
    void holdPlay() { m_holdPlay = true; }
    void releasePlay();
    void reportError(const QString &text) { Q_EMIT playbackError(text); }

    QStringList calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }
    // The target of each playUri in turn ("page" for the web player).
    QStringList playTargets() const { return m_playTargets; }
    QStringList logLines() const { return m_logLines; }
    double volume() const { return m_volume; }

private:
    void failIfAsked();

    bool m_linked = true;
    QString m_deviceId;
    bool m_paused = true;
    bool m_failing = false;
    bool m_deviceLost = false;
    QString m_failureText;
    bool m_holdPlay = false;
    std::shared_ptr<PendingResult<bool>> m_heldPlay;
    QStringList m_calls;
    QStringList m_playTargets;
    double m_volume = -1;
    std::optional<QString> m_target;
    qint64 m_positionMs = 0;
    qint64 m_durationMs = 0;
    qint64 m_lastReportMs = 0;
    bool m_stale = false;
    QList<SpotifyDevice> m_devices;
    mutable QStringList m_logLines;
};
