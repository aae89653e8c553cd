#pragma once

#include "core/records/track.h"
#include "player/player_interface.h"
#include "core/async/pending_result.h"
#include "core/time/clock.h"
#include "platform/audio/audio_output.h"
#include "player/fade/volume_fader.h"
#include "player/listen/listen_reporter.h"
#include "player/sleep/sleep_timer.h"
#include "player/play_state.h"
#include "spotify/playback/spotify_device.h"
#include "player/upcoming_model.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AudioEngine;
class SongFileSource;
class SpotifyPlaybackInterface;
class SpotifyTargets;
class SwitchingAudioEngine;

// The one player of the app. It holds the queue and the current song, decides where a song plays
// (the local engine on a song file, or Spotify), and tells the screens what is going on through
// its state and one user sentence. Operations never fail towards the caller: every failure ends in
// the error state with a sentence. A newer play always wins: each play attempt takes a new
// generation and every step after a wait ends silently once its generation is no longer current.
//
// The screens read it through PlayerInterface: each value with its own signal, `changed` after
// every change but the position and the volume.
class Player : public PlayerInterface
{
    Q_OBJECT

public:
    // A song for a song: the resolver (a playable version of a chart song or of a Spotify song
    // while Spotify is not linked) and the Spotify match (for a Connect device). None, or any
    // failure, means nothing was found.
    using TrackLookup = std::function<QCoro::Task<std::optional<Track>>(Track)>;
    // Songs like the seed for autoplay (the store's song radio); a failure means none.
    using MoreSongs = std::function<QCoro::Task<QList<Track>>(Track)>;

    static constexpr qint64 TickMs = 250;
    // Unplayable songs skipped in a row before giving up.
    static constexpr int MaxSkips = 6;
    static constexpr int StartChecks = 16;
    static constexpr qint64 StartCheckMs = 100;
    static constexpr qint64 StartedMarginMs = 20;
    // A position frozen this many ticks (3 s) before the last 1.5 s of a song is a stall.
    static constexpr int StallTicks = 12;
    static constexpr qint64 StallEndMarginMs = 1500;
    // The engine takes at most one volume change per this many ms, always the newest.
    static constexpr qint64 VolumeApplyDelayMs = 16;
    // How long the end of the last song waits for a running more-songs fetch.
    static constexpr qint64 MoreSongsWaitMs = 8000;
    // Previous goes back a song before this much of the current one has played.
    static constexpr qint64 PreviousRestartsAfterMs = 4000;

    // `engine` is the local engine to start with; `songFiles` gives song files for it (without
    // one, every local song ends in the error state).
    Player(Clock &clock, std::unique_ptr<AudioEngine> engine, std::unique_ptr<SongFileSource> songFiles,
           double volume, std::optional<double> storedUnmutedVolume, QObject *parent = nullptr);
    ~Player() override;

    // --- the hooks the store sets -------------------------------------------------------------
    void setResolver(TrackLookup resolver);
    void setSpotifyMatch(TrackLookup match);
    void setMoreSongs(MoreSongs moreSongs);
    void setListenHandler(ListenHandler handler) override;
    // Keeps the playback (owned by the store), gives it the volume and shows its errors while a
    // Spotify song is current.
    void attachSpotifyPlayback(SpotifyPlaybackInterface *playback);

    // --- operations ---------------------------------------------------------------------------
    // Plays one song; a new queue replaces the queue, the index says where the song stands in it.
    // Finishes when the attempt has settled or was overtaken.
    QCoro::Task<void> play(Track track, std::optional<QList<Track>> queue = std::nullopt,
                           std::optional<int> index = std::nullopt) override;
    // Pause or play; plays the current song again after an error; does nothing while loading.
    void togglePlay() override;
    // Media-button forms of togglePlay: each acts only from the state it names.
    void pause() override;
    void resume() override;
    // Pauses: the song stays loaded.
    Q_INVOKABLE void stop();
    void next() override;
    // Back one song within the first 4 s, else to the start of this one.
    void previous() override;
    // Plays the queue song `delta` places away, when there is one.
    void skipBy(int delta);
    // Moves within the current song (playing or paused only); past the end the song ends.
    void seek(qint64 positionMs) override;
    // Clamped to 0..1; the engine follows within 16 ms (a paused engine at the next resume).
    void setVolume(double level) override;
    // To 0, or back to the last level above 0.01.
    void toggleMute() override;
    // Off drops the upcoming songs autoplay added and keeps the user's own.
    void setAutoplay(bool on) override;

    // --- the queue ----------------------------------------------------------------------------
    // Upcoming positions count from 0 at the first song after the current one. Out-of-range
    // positions are ignored. Without a current song, adding plays the song on a queue of its own.
    // After the user's upcoming songs, ahead of the autoplay songs.
    void addToQueue(const Track &track) override;
    // Right after the current song.
    void playNext(const Track &track) override;
    // A current song that is not in the queue becomes the whole queue.
    void ensureQueue();
    // Appends the songs not yet queued, marked as auto-added (song radio).
    void appendRadioTracks(const QList<Track> &tracks);
    void moveUpcoming(int from, int to) override;
    void removeUpcoming(int position) override;
    void clearUpcoming() override;
    // Asks for more songs once the current song is the last of the queue (autoplay on, a source
    // set, no fetch running).
    void maybeFetchMoreSongs(std::optional<Track> seed = std::nullopt);
    // Stops the local engine and pauses the web player when it plays.
    void stopAllOutput();
    // Plays on a Spotify Connect device from now on, taking the current song there; true when
    // playback moved. Never fails: problems go to deviceMessage.
    QCoro::Task<bool> moveToConnectDevice(SpotifyDevice device) override;
    // Back to this computer: the device pauses and a playing Spotify song carries on here.
    QCoro::Task<void> moveBackToThisComputer() override;
    // Restarts a web player that went silent and carries on where the song was.
    QCoro::Task<void> restartStalledSpotifyPlayback();
    // Plays local songs on `output` (none: the default output); a local song that plays or is
    // paused carries on there. False, with the error state when a song was carried, when the
    // output cannot play it. Needs the output-switching engine; false with any other.
    QCoro::Task<bool> selectOutput(std::optional<AudioOutput> output);
    QCoro::Task<bool> selectOutputById(std::optional<QString> outputId) override;
    // The chosen output, none for the default.
    std::optional<AudioOutput> localOutput() const override;
    SpotifyPlaybackInterface *spotifyPlayback() const override;

    // --- what the screens read ----------------------------------------------------------------
    PlayState state() const override { return m_state; }
    QString message() const override { return m_message; }
    bool hasCurrentTrack() const override { return m_currentTrack.has_value(); }
    std::optional<Track> currentTrack() const override { return m_currentTrack; }
    QList<Track> queue() const { return m_queue; }
    int queueLength() const override { return int(m_queue.size()); }
    int currentIndex() const override { return m_currentIndex; }
    QList<Track> upcoming() const { return m_queue.mid(m_currentIndex + 1); }
    UpcomingModel *upcomingModel() const override { return m_upcoming; }
    bool isAutoAdded(const QString &trackId) const override { return m_autoAddedIds.contains(trackId); }
    QSet<QString> autoAddedIds() const { return m_autoAddedIds; }
    bool isFetchingMoreSongs() const { return m_fetchingMoreSongs; }
    bool isWaitingForMore() const { return m_waitingForMore; }
    int queueGeneration() const { return m_queueGeneration; }
    SleepTimer *sleepTimer() const override { return m_sleepTimer.get(); }
    qint64 durationMs() const override { return m_durationMs; }
    qint64 positionMs() const override { return m_positionMs; }
    double volume() const override { return m_volume; }
    std::optional<double> unmutedVolume() const override { return m_unmutedVolume; }
    bool autoplay() const override { return m_autoplay; }
    int playGeneration() const { return m_playGeneration; }
    int fadeGeneration() const { return m_fader.generation(); }
    int skipCount() const { return m_skipCount; }
    std::optional<SpotifyDevice> connectDevice() const override { return m_connectDevice; }
    // The output picker's sentence about the last device move; empty for none.
    QString deviceMessage() const override;
    // The song being played, or a chart tile whose resolved song is being played.
    bool isCurrentTrack(const Track &track) const override;
    bool isCurrentTrackId(const QString &trackId) const override;
    std::optional<Track> resolvedTrack(const QString &unresolvedId) const;
    bool isSpotifyConnected() const;
    AudioEngine &engine() const { return *m_engine; }

protected:
    // The Connect device that songs play on (none = this computer); the device moves set it.
    void chooseConnectDevice(std::optional<SpotifyDevice> device);

private:
    friend class SpotifyTargets;

    bool isStale(int generation) const { return generation != m_playGeneration; }
    bool needsResolution(const Track &track) const;
    void placeCurrent(const Track &track, bool newQueue, std::optional<int> index);
    void replaceCurrentQueueItem(const QString &replacedId, const Track &replacement);
    void setLoading(const Track &track, const QString &message);
    void fail(const QString &message);
    void setPosition(qint64 positionMs);
    // Announces what changed since the last call, each value on its own signal, then `changed`.
    void notify();

    QCoro::Task<void> resolveAndPlay(Track track);
    QCoro::Task<void> playHere(Track track);
    QCoro::Task<void> playLocal(Track track, int generation);
    QCoro::Task<void> playSpotifyTrack(Track track, int generation);
    QCoro::Task<void> playMatchOnDevice(Track track);
    QCoro::Task<QString> songFile(Track track, bool redownload);
    // How an attempt to start a song file ended: only a file that fails is fetched again.
    enum class StartResult { Started, FileFailed, OutputFailed, Overtaken };
    QCoro::Task<StartResult> openAndStart(QString file, qint64 startMs, int generation);
    void toggleSpotifyPlay();
    void runSpotifyToggle(QCoro::Task<void> request, int generation);
    void pauseWebPlayerQuietly();

    void applyEngineVolume(double level);
    void scheduleEngineVolume();
    QCoro::Task<bool> rampVolume(qint64 ms, int generation, double from, std::optional<double> to);
    QCoro::Task<void> fadeOutAndPause();
    void resumeWithFade();

    void beginListen(const Track &track);
    void flushListen(bool ended);
    void reportListenProgress();
    void startTicker();
    void tick();
    void detectStall(qint64 positionMs);
    QCoro::Task<void> recoverStalledSong();
    QCoro::Task<void> onSongEnded();
    QCoro::Task<void> fetchMoreSongs(Track seed, int generation);
    void wakeMoreSongsWaiters();
    void replaceQueue(QList<Track> queue);

    Clock &m_clock;
    std::unique_ptr<AudioEngine> m_engine;
    SwitchingAudioEngine *m_outputs = nullptr; // m_engine, when it follows the chosen output
    int m_outputChoice = 0;
    // Said once the song being loaded plays: its output went away while it opened.
    QString m_outputNotice;
    std::unique_ptr<SongFileSource> m_songFiles;
    QPointer<SpotifyPlaybackInterface> m_spotifyPlayback;
    QMetaObject::Connection m_playbackErrors;

    TrackLookup m_resolver;
    TrackLookup m_spotifyMatch;
    MoreSongs m_moreSongs;

    QList<Track> m_queue;
    int m_currentIndex = -1;
    std::optional<Track> m_currentTrack;
    PlayState m_state = PlayState::Idle;
    QString m_message;
    double m_volume;
    double m_unmutedVolume;
    qint64 m_positionMs = 0;
    qint64 m_durationMs = 0;
    int m_playGeneration = 0;
    int m_queueGeneration = 0;
    QString m_localFile;
    std::optional<SpotifyDevice> m_connectDevice;
    QHash<QString, Track> m_resolvedTracks;
    int m_skipCount = 0;
    bool m_restartAtZero = false;
    bool m_autoplay = true;
    qint64 m_lastStartMs;
    qint64 m_lastToggleMs = 0;

    VolumeFader m_fader;
    // The level last sent to the engine; a fade-out starts from it.
    double m_engineLevel;
    bool m_volumeApplyPending = false;

    ListenReporter m_listen;

    qint64 m_stallPositionMs = -1;
    int m_stallCount = 0;
    bool m_recovering = false;
    // One recovery per song per successful start.
    std::optional<QString> m_lastStallSongId;

    std::unique_ptr<ClockRepeatingTimer> m_ticker;

    QSet<QString> m_autoAddedIds;
    bool m_fetchingMoreSongs = false;
    bool m_waitingForMore = false;
    // The ends of songs waiting for the running fetch.
    std::vector<std::shared_ptr<PendingResult<bool>>> m_moreSongsWaiters;

    std::unique_ptr<SleepTimer> m_sleepTimer;
    std::unique_ptr<SpotifyTargets> m_spotifyTargets;
    UpcomingModel *m_upcoming = nullptr; // child

    // The values as last announced, so notify() tells each change on its own signal.
    struct Announced {
        PlayState state = PlayState::Idle;
        QString message;
        std::optional<Track> currentTrack;
        int currentIndex = -1;
        int queueLength = 0;
        qint64 durationMs = 0;
        bool autoplay = true;
        QString deviceMessage;
        QString connectDeviceId;
        QString localOutputId;
    };
    Announced announced() const;
    Announced m_announced;
};
