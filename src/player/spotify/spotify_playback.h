#pragma once

#include <QObject>
#include <QString>

#include <QCoroTask>

// The one controller of Spotify playback, as the Player uses it: the hidden web player on this
// computer or a chosen Connect device. Requests fail with SpotifyPlaybackError (a user sentence)
// or any other exception.
class SpotifyPlayback : public QObject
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

    virtual QCoro::Task<void> playUri(QString uri, qint64 positionMs = 0) = 0;
    // Fades the web player out before pausing it; a Connect device pauses at once.
    virtual QCoro::Task<void> pause() = 0;
    virtual QCoro::Task<void> resume() = 0;
    virtual QCoro::Task<void> seek(qint64 positionMs) = 0;
    // The level the web player page picks up on its next poll.
    virtual void setVolume(double level) = 0;

Q_SIGNALS:
    // A finished user text about a failure of the web player itself.
    void playbackError(const QString &text);
};
