#pragma once

#include "core/records/track.h"
#include "platform/audio/audio_output.h"
#include "player/play_state.h"
#include "spotify/playback/spotify_device.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>

class SleepTimer;
class SpotifyPlaybackInterface;
class UpcomingModel;
Q_MOC_INCLUDE("player/sleep/sleep_timer.h")
Q_MOC_INCLUDE("player/upcoming_model.h")

// The Player as the rest of the app and the screens see it: what plays and how far it is, the
// volume, the upcoming songs, the sleep timer, the transport and the queue edits, the values the
// settings keep and the listen reports. The Player implements it; screens and view models read
// nothing else of it.
//
// Each value the screens show has its own signal, so the 250 ms position tick, a dragged volume
// slider or a queue edit re-evaluates only what shows that value. `changed` follows every change
// but the position and the volume, for C++ listeners that want any of them.
class PlayerInterface : public QObject
{
    Q_OBJECT
    Q_PROPERTY(PlayStates::PlayState state READ state NOTIFY stateChanged)
    Q_PROPERTY(QString stateText READ stateText NOTIFY stateChanged)
    // The sentence about the last failure or warning; empty for none.
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
    Q_PROPERTY(bool hasCurrentTrack READ hasCurrentTrack NOTIFY currentTrackChanged)
    Q_PROPERTY(QString currentTrackId READ currentTrackId NOTIFY currentTrackChanged)
    // The song loaded now; an empty track (no id) without one.
    Q_PROPERTY(Track currentTrack READ currentTrackRecord NOTIFY currentTrackChanged)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY queueChanged)
    Q_PROPERTY(int queueLength READ queueLength NOTIFY queueChanged)
    Q_PROPERTY(qint64 durationMs READ durationMs NOTIFY durationChanged)
    Q_PROPERTY(qint64 positionMs READ positionMs NOTIFY positionChanged)
    Q_PROPERTY(double volume READ volume WRITE setVolume NOTIFY volumeChanged)
    // The level toggleMute brings back.
    Q_PROPERTY(double unmutedVolume READ unmutedVolumeLevel NOTIFY volumeChanged)
    Q_PROPERTY(bool autoplay READ autoplay WRITE setAutoplay NOTIFY autoplayChanged)
    // The output picker's sentence about the last device move; empty for none.
    Q_PROPERTY(QString deviceMessage READ deviceMessage NOTIFY deviceMessageChanged)
    // Where songs play when it is not this computer's default output: the Connect device's name,
    // else the chosen output's; empty for the default.
    Q_PROPERTY(QString playingOn READ playingOn NOTIFY outputChanged)
    // The songs after the current one (every queue song while the current one is not in it),
    // with the ones autoplay or a song radio appended marked.
    Q_PROPERTY(UpcomingModel *upcoming READ upcomingModel CONSTANT)
    // Null when this player has none.
    Q_PROPERTY(SleepTimer *sleepTimer READ sleepTimer CONSTANT)

public:
    // (track, milliseconds heard, played to its end, local start time)
    using ListenHandler = std::function<void(const Track &, qint64, bool, const QDateTime &)>;

    using QObject::QObject;

    // --- what plays ---------------------------------------------------------------------------
    virtual PlayState state() const = 0;
    QString stateText() const { return playStateText(state()); }
    virtual QString message() const = 0;
    virtual bool hasCurrentTrack() const = 0;
    // The song loaded now, if any; its change brings the lyrics prefetch.
    virtual std::optional<Track> currentTrack() const = 0;
    Track currentTrackRecord() const { return currentTrack().value_or(Track()); }
    QString currentTrackId() const { return currentTrack().value_or(Track()).id; }
    // The song being played, or one whose resolved version is being played.
    Q_INVOKABLE virtual bool isCurrentTrack(const Track &track) const = 0;
    Q_INVOKABLE virtual bool isCurrentTrackId(const QString &trackId) const = 0;
    virtual qint64 durationMs() const = 0;
    virtual qint64 positionMs() const = 0;
    virtual QString deviceMessage() const = 0;
    virtual SleepTimer *sleepTimer() const = 0;

    // --- where it sounds ----------------------------------------------------------------------
    // The Spotify Connect device songs play on; none for this computer.
    virtual std::optional<SpotifyDevice> connectDevice() const = 0;
    // The output local songs play on; none for the desktop's default output.
    virtual std::optional<AudioOutput> localOutput() const = 0;
    QString playingOn() const;
    // The Spotify playback the Player holds (its Connect devices); null until one is attached.
    virtual SpotifyPlaybackInterface *spotifyPlayback() const = 0;
    // Takes the current song to a Connect device; true when playback moved. Never fails: problems
    // go to deviceMessage.
    virtual QCoro::Task<bool> moveToConnectDevice(SpotifyDevice device) = 0;
    // Back to this computer at the same place, playing or paused as before.
    virtual QCoro::Task<void> moveBackToThisComputer() = 0;

    // --- the queue ----------------------------------------------------------------------------
    virtual int currentIndex() const = 0;
    virtual int queueLength() const = 0;
    virtual UpcomingModel *upcomingModel() const = 0;
    Q_INVOKABLE virtual bool isAutoAdded(const QString &trackId) const = 0;
    // Right after the current song; with nothing playing the song plays at once.
    Q_INVOKABLE virtual void playNext(const Track &track) = 0;
    // After the user's upcoming songs, ahead of autoplay's; with nothing playing it plays at once.
    Q_INVOKABLE virtual void addToQueue(const Track &track) = 0;
    // Upcoming positions count from 0 at the first song after the current one; positions out of
    // range are ignored.
    Q_INVOKABLE virtual void moveUpcoming(int from, int to) = 0;
    Q_INVOKABLE virtual void removeUpcoming(int position) = 0;
    Q_INVOKABLE virtual void clearUpcoming() = 0;

    // --- volume and settings ------------------------------------------------------------------
    virtual double volume() const = 0;
    // Clamped to 0..1.
    Q_INVOKABLE virtual void setVolume(double level) = 0;
    // To 0, or back to the last level above 0.01.
    Q_INVOKABLE virtual void toggleMute() = 0;
    virtual std::optional<double> unmutedVolume() const = 0;
    double unmutedVolumeLevel() const { return unmutedVolume().value_or(volume()); }
    virtual bool autoplay() const = 0;
    // Off drops the upcoming songs autoplay added and keeps the user's own.
    virtual void setAutoplay(bool on) = 0;
    virtual void setListenHandler(ListenHandler handler) = 0;

    // --- the transport ------------------------------------------------------------------------
    // Play when paused, pause when playing (the shell's Space key, the play button).
    Q_INVOKABLE virtual void togglePlay() = 0;
    // The desktop's media buttons: each acts only from the state it names.
    Q_INVOKABLE virtual void pause() = 0;
    Q_INVOKABLE virtual void resume() = 0;
    Q_INVOKABLE virtual void next() = 0;
    // Back one song within the first seconds, else to the start of this one.
    Q_INVOKABLE virtual void previous() = 0;
    // Moves within the current song (playing or paused only); past the end the song ends.
    Q_INVOKABLE virtual void seek(qint64 positionMs) = 0;
    // Plays one song; a new queue replaces the queue. Finishes when the attempt has settled or was
    // overtaken; a failure shows as the error state, never as an exception.
    virtual QCoro::Task<void> play(Track track, std::optional<QList<Track>> queue = std::nullopt,
                                   std::optional<int> index = std::nullopt) = 0;
    // Moves local playback to the output with that id (none: the default output). False when the
    // output is not there or cannot play.
    virtual QCoro::Task<bool> selectOutputById(std::optional<QString> outputId) = 0;

Q_SIGNALS:
    void changed();
    void stateChanged();
    void messageChanged();
    void currentTrackChanged();
    void queueChanged();
    void durationChanged();
    void positionChanged();
    void volumeChanged();
    void autoplayChanged();
    void deviceMessageChanged();
    // The Connect device or the chosen local output changed.
    void outputChanged();
};

inline QString PlayerInterface::playingOn() const
{
    if (const std::optional<SpotifyDevice> device = connectDevice())
        return device->name;
    if (const std::optional<AudioOutput> output = localOutput())
        return output->name;
    return QString();
}
