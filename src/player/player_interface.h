#pragma once

#include "core/records/track.h"
#include "player/play_state.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>

// The Player as the rest of the app drives it: the values the settings keep, the autoplay switch,
// the song loaded now, the listen reports, playing, the transport steps of the media buttons and the
// queue edits of the song menu. The Player implements it.
class PlayerInterface : public QObject
{
    Q_OBJECT
public:
    // (track, milliseconds heard, played to its end, local start time)
    using ListenHandler = std::function<void(const Track &, qint64, bool, const QDateTime &)>;

    using QObject::QObject;

    virtual double volume() const = 0;
    virtual std::optional<double> unmutedVolume() const = 0;
    virtual bool autoplay() const = 0;
    virtual void setAutoplay(bool on) = 0;
    virtual bool hasCurrentTrack() const = 0;
    // The song loaded now, if any; its change brings the lyrics prefetch.
    virtual std::optional<Track> currentTrack() const = 0;
    virtual void setListenHandler(ListenHandler handler) = 0;
    // Play when paused, pause when playing (the shell's Space key).
    virtual void togglePlay() = 0;
    // The desktop's media buttons: each acts only from the state it names.
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual void next() = 0;
    // Back one song within the first seconds, else to the start of this one.
    virtual void previous() = 0;
    // Plays one song; a new queue replaces the queue. Finishes when the attempt has settled or was
    // overtaken; a failure shows as the error state, never as an exception.
    virtual QCoro::Task<void> play(Track track, std::optional<QList<Track>> queue = std::nullopt,
                                   std::optional<int> index = std::nullopt) = 0;
    // The song being played, or one whose resolved version is being played.
    virtual bool isCurrentTrack(const Track &track) const = 0;
    virtual PlayState state() const = 0;
    // Right after the current song; with nothing playing the song plays at once.
    virtual void playNext(const Track &track) = 0;
    // After the user's upcoming songs, ahead of autoplay's; with nothing playing it plays at once.
    virtual void addToQueue(const Track &track) = 0;
    // Moves local playback to the output with that id (none: the default output). False when the
    // output is not there or cannot play.
    virtual QCoro::Task<bool> selectOutputById(std::optional<QString> outputId) = 0;

Q_SIGNALS:
    void changed();
    void volumeChanged();
};
