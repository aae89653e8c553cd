#pragma once

#include "spotify/playback/spotify_device.h"

#include <QList>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <optional>

// The one controller of Spotify playback, as the Player uses it: the hidden web player on this
// computer or a chosen Connect device. Requests fail with SpotifyPlaybackError (a user sentence),
// SpotifyDeviceNotFound, or any other exception.
class SpotifyPlaybackInterface : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // The account is linked: connected, or waiting for a new sign-in while it still holds tokens.
    virtual bool isLinked() const = 0;
    // The web player page's Connect device id while the page is ready, else empty.
    virtual QString deviceId() const = 0;
    // The reported or commanded pause state of what plays on Spotify.
    virtual bool isPaused() const = 0;
    // The chosen Connect device's id; none while songs play in the web player.
    virtual std::optional<QString> target() const = 0;
    virtual void setTarget(const std::optional<QString> &deviceId) = 0;

    // The position between reports: the last report moved on by the time since, capped at the
    // song's length; the report itself while paused.
    virtual qint64 estimatedPositionMs() const = 0;
    // The current song's length as last reported; 0 when unknown.
    virtual qint64 reportedDurationMs() const = 0;
    // When the page last reported its progress (or was started), on the clock.
    virtual qint64 lastProgressReportMs() const = 0;
    // The page has been loading for more than 12 whole seconds.
    virtual bool isStateStale() const = 0;
    // One line in player.log.
    virtual void log(const QString &message) const = 0;

    virtual QCoro::Task<void> playUri(QString uri, qint64 positionMs = 0) = 0;
    // Fades the web player out before pausing it; a Connect device pauses at once.
    virtual QCoro::Task<void> pause() = 0;
    virtual QCoro::Task<void> resume() = 0;
    virtual QCoro::Task<void> seek(qint64 positionMs) = 0;
    // The level the web player page picks up on its next poll.
    virtual void setVolume(double level) = 0;
    // The chosen Connect device's own volume; nothing without one.
    virtual QCoro::Task<void> setDeviceVolume(double level) = 0;
    // Moves playback to a Connect device, which becomes the target.
    virtual QCoro::Task<void> transferTo(QString deviceId, bool play) = 0;
    // Pauses the target and forgets it; with a uri and `play`, the song carries on in the web player.
    virtual QCoro::Task<void> returnFromDevice(std::optional<QString> uri, bool play, qint64 positionMs) = 0;
    virtual QCoro::Task<QList<SpotifyDevice>> listDevices() = 0;
    // Reads the target's state into the estimate; nothing without a target.
    virtual QCoro::Task<void> pollRemoteState() = 0;
    // Closes the web player; the next request starts a fresh one.
    virtual QCoro::Task<void> restart() = 0;

Q_SIGNALS:
    // A finished user text about a failure of the web player itself.
    void playbackError(const QString &text);
};
