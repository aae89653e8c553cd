#pragma once

#include <QString>

#include <QCoroTask>

// The Player's local sound: one song file at a time on one output. The Player polls it from its
// tick; an engine raises no events. Only open can fail (with an AudioOpenError); every other call
// is immediate and does nothing when no song is open.
class AudioEngine
{
public:
    virtual ~AudioEngine() = default;

    // Makes the file the current song, not yet playing; any earlier song is stopped and closed.
    virtual QCoro::Task<void> open(QString filePath) = 0;
    // Length of the open song, 0 when unknown or nothing is open.
    virtual qint64 durationMs() const = 0;
    virtual void playFrom(qint64 positionMs) = 0;
    // The play position, 0 when nothing is open.
    virtual qint64 positionMs() const = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    // Stops playing; the song stays open.
    virtual void stop() = 0;
    // Releases the song and every system resource; the engine is not used again.
    virtual void dispose() = 0;
    // Clamped to 0..1, kept, and applied now when a song is open and at every later open.
    virtual void setVolume(double level) = 0;
    // The open song has played to its end.
    virtual bool hasEnded() const = 0;
};
