#pragma once

#include "core/records/track.h"
#include "core/store/services/player_interface.h"
#include "core/time/clock.h"
#include "player/play_state.h"
#include "player/spotify/spotify_device.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class AudioEngine;
class SongFileSource;
class SpotifyPlayback;

// The one player of the app. It holds the queue and the current song, decides where a song plays
// (the local engine on a song file, or Spotify), and tells the screens what is going on through
// its state and one user sentence. Operations never fail towards the caller: every failure ends in
// the error state with a sentence. A newer play always wins: each play attempt takes a new
// generation and every step after a wait ends silently once its generation is no longer current.
//
// Listeners: `changed` for everything but the position and the volume, which have their own
// signals so that the 250 ms tick and a dragged slider do not redraw every screen.
class Player : public PlayerInterface
{
    Q_OBJECT
    Q_PROPERTY(PlayStates::PlayState state READ state NOTIFY changed)
    Q_PROPERTY(QString stateText READ stateText NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(bool hasCurrentTrack READ hasCurrentTrack NOTIFY changed)
    Q_PROPERTY(QString currentTrackId READ currentTrackId NOTIFY changed)
    Q_PROPERTY(QVariantMap currentTrack READ currentTrackMap NOTIFY changed)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY changed)
    Q_PROPERTY(int queueLength READ queueLength NOTIFY changed)
    Q_PROPERTY(qint64 durationMs READ durationMs NOTIFY changed)
    Q_PROPERTY(qint64 positionMs READ positionMs NOTIFY positionChanged)
    Q_PROPERTY(double volume READ volume WRITE setVolume NOTIFY volumeChanged)
    Q_PROPERTY(bool autoplay READ autoplay WRITE setAutoplay NOTIFY changed)

public:
    // A song for a song: the resolver (a playable version of a chart song or of a Spotify song
    // while Spotify is not linked) and the Spotify match (for a Connect device). None, or any
    // failure, means nothing was found.
    using TrackLookup = std::function<QCoro::Task<std::optional<Track>>(Track)>;

    static constexpr qint64 TickMs = 250;
    // Unplayable songs skipped in a row before giving up.
    static constexpr int MaxSkips = 6;
    static constexpr int StartChecks = 16;
    static constexpr qint64 StartCheckMs = 100;
    static constexpr qint64 StartedMarginMs = 20;

    // `engine` is the local engine to start with; `songFiles` gives song files for it (without
    // one, every local song ends in the error state).
    Player(Clock &clock, std::unique_ptr<AudioEngine> engine, std::unique_ptr<SongFileSource> songFiles,
           double volume, std::optional<double> storedUnmutedVolume, QObject *parent = nullptr);
    ~Player() override;

    // --- the hooks the store sets -------------------------------------------------------------
    void setResolver(TrackLookup resolver);
    void setSpotifyMatch(TrackLookup match);
    void setListenHandler(ListenHandler handler) override;
    // Keeps the playback (owned by the store), gives it the volume and shows its errors while a
    // Spotify song is current.
    void attachSpotifyPlayback(SpotifyPlayback *playback);

    // --- operations ---------------------------------------------------------------------------
    // Plays one song; a new queue replaces the queue, the index says where the song stands in it.
    // Finishes when the attempt has settled or was overtaken.
    QCoro::Task<void> play(Track track, std::optional<QList<Track>> queue = std::nullopt,
                           std::optional<int> index = std::nullopt) override;
    // Pause or play; plays the current song again after an error; does nothing while loading.
    Q_INVOKABLE void togglePlay();
    // Media-button forms of togglePlay: each acts only from the state it names.
    Q_INVOKABLE void pause();
    Q_INVOKABLE void resume();
    // Pauses: the song stays loaded.
    Q_INVOKABLE void stop();
    Q_INVOKABLE void next();
    // Back one song within the first 4 s, else to the start of this one.
    Q_INVOKABLE void previous();
    // Plays the queue song `delta` places away, when there is one.
    void skipBy(int delta);
    // Moves within the current song (playing or paused only).
    void seek(qint64 positionMs);
    Q_INVOKABLE void setVolume(double level);
    // Off drops nothing yet: the queue holds only songs the user chose.
    void setAutoplay(bool on) override;
    // Stops the local engine and pauses the web player when it plays.
    void stopAllOutput();

    // --- what the screens read ----------------------------------------------------------------
    PlayState state() const { return m_state; }
    QString stateText() const { return playStateText(m_state); }
    QString message() const { return m_message; }
    bool hasCurrentTrack() const override { return m_currentTrack.has_value(); }
    std::optional<Track> currentTrack() const override { return m_currentTrack; }
    // The current song as QML reads records; empty without one.
    QVariantMap currentTrackMap() const;
    QString currentTrackId() const { return m_currentTrack ? m_currentTrack->id : QString(); }
    QList<Track> queue() const { return m_queue; }
    int queueLength() const { return int(m_queue.size()); }
    int currentIndex() const { return m_currentIndex; }
    qint64 durationMs() const { return m_durationMs; }
    qint64 positionMs() const { return m_positionMs; }
    double volume() const override { return m_volume; }
    std::optional<double> unmutedVolume() const override { return m_unmutedVolume; }
    bool autoplay() const override { return m_autoplay; }
    int playGeneration() const { return m_playGeneration; }
    int fadeGeneration() const { return m_fadeGeneration; }
    int skipCount() const { return m_skipCount; }
    std::optional<SpotifyDevice> connectDevice() const { return m_connectDevice; }
    // The song being played, or a chart tile whose resolved song is being played.
    bool isCurrentTrack(const Track &track) const;
    Q_INVOKABLE bool isCurrentTrackId(const QString &trackId) const;
    std::optional<Track> resolvedTrack(const QString &unresolvedId) const;
    bool isSpotifyConnected() const;
    AudioEngine &engine() const { return *m_engine; }

Q_SIGNALS:
    // `changed` and `volumeChanged` come from PlayerInterface.
    void positionChanged();

protected:
    // The Connect device that songs play on (none = this computer); the device moves set it.
    void chooseConnectDevice(std::optional<SpotifyDevice> device);

private:
    bool isStale(int generation) const { return generation != m_playGeneration; }
    bool needsResolution(const Track &track) const;
    void placeCurrent(const Track &track, bool newQueue, std::optional<int> index);
    void replaceCurrentQueueItem(const QString &replacedId, const Track &replacement);
    void setLoading(const Track &track, const QString &message);
    void fail(const QString &message);
    void setPosition(qint64 positionMs);
    void notify() { Q_EMIT changed(); }

    QCoro::Task<void> resolveAndPlay(Track track);
    QCoro::Task<void> playHere(Track track);
    QCoro::Task<void> playLocal(Track track, int generation);
    QCoro::Task<void> playSpotifyTrack(Track track, int generation);
    QCoro::Task<void> playMatchOnDevice(Track track);
    QCoro::Task<QString> songFile(Track track, bool redownload);
    QCoro::Task<bool> openAndStart(QString file, qint64 startMs, int generation);
    void toggleSpotifyPlay();
    void runSpotifyToggle(QCoro::Task<void> request, int generation);
    void pauseWebPlayerQuietly();

    void beginListen(const Track &track);
    void flushListen(bool ended);
    void startTicker();
    void tick();

    Clock &m_clock;
    std::unique_ptr<AudioEngine> m_engine;
    std::unique_ptr<SongFileSource> m_songFiles;
    QPointer<SpotifyPlayback> m_spotifyPlayback;
    QMetaObject::Connection m_playbackErrors;

    TrackLookup m_resolver;
    TrackLookup m_spotifyMatch;
    ListenHandler m_onListen;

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
    int m_fadeGeneration = 0;
    int m_queueGeneration = 0;
    QString m_localFile;
    std::optional<SpotifyDevice> m_connectDevice;
    QHash<QString, Track> m_resolvedTracks;
    int m_skipCount = 0;
    bool m_restartAtZero = false;
    bool m_autoplay = true;
    qint64 m_lastStartMs;
    qint64 m_lastToggleMs = 0;

    std::optional<Track> m_listenTrack;
    qint64 m_listenStartMs = 0;

    std::unique_ptr<ClockRepeatingTimer> m_ticker;
};
