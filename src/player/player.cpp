#include "player/player.h"


#include "platform/audio/audio_devices.h"
#include "platform/audio/audio_engine.h"
#include "platform/audio/audio_open_error.h"
#include "player/engine/switching_audio_engine.h"
#include "player/sleep/sleep_timer.h"
#include "player/song_file_source.h"
#include "spotify/playback/spotify_playback_interface.h"
#include "player/spotify/spotify_targets.h"
#include "spotify/webplayer/spotify_playback_error.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

namespace {

const QString SpotifySource = QStringLiteral("spotify");
const QString ChartSource = QStringLiteral("chart");

QString findingText(const QString &title)
{
    return QStringLiteral("Finding “") + title + QStringLiteral("”…");
}

QString loadingText(const QString &title)
{
    return QStringLiteral("Loading “") + title + QStringLiteral("”…");
}

QString skippingText(const QString &title)
{
    return QStringLiteral("“") + title + QStringLiteral("” isn’t available. Playing the next song…");
}

const QString SongUnavailable = QStringLiteral("This song isn’t available right now.");
const QString SongsUnavailable = QStringLiteral("These songs aren’t available right now.");
const QString SongsNeedSpotify = QStringLiteral("These songs need Spotify. Connect it in Settings to play them.");
const QString CouldNotPlay = QStringLiteral("This song couldn’t be played right now.");
const QString ConnectToPlay = QStringLiteral("Connect your account in Settings to play this song.");
const QString PlayerDidNotRespond = QStringLiteral("The player didn’t respond. Try again.");
const QString OutputCannotPlay = QStringLiteral("This output can’t play right now.");

QString outputLostText(const QString &name)
{
    return QStringLiteral("“") + name + QStringLiteral("” isn’t available any more. Playing on the default output.");
}
const QString FindingMoreSongs = QStringLiteral("Finding more songs like this…");

constexpr double UnmuteThreshold = 0.01;
constexpr double DefaultUnmutedVolume = 0.5;
// A file shorter than this share of a song's length is a cut download.
constexpr double TruncatedShare = 0.8;
constexpr qint64 TruncationCheckAboveSeconds = 30;

// For requests whose outcome nobody waits for.
QCoro::Task<void> ignoringFailure(QCoro::Task<void> request)
{
    try {
        co_await std::move(request);
    } catch (...) {
    }
}

} // namespace

Player::Player(Clock &clock, std::unique_ptr<AudioEngine> engine, std::unique_ptr<SongFileSource> songFiles,
               double volume, std::optional<double> storedUnmutedVolume, QObject *parent)
    : PlayerInterface(parent)
    , m_clock(clock)
    , m_engine(std::move(engine))
    , m_songFiles(std::move(songFiles))
    , m_volume(std::clamp(volume, 0.0, 1.0))
    , m_lastStartMs(clock.nowMs())
    , m_fader(clock, this, [this](double level) { applyEngineVolume(level); }, [this] { return m_volume; })
    , m_engineLevel(m_volume)
    , m_listen(clock)
    , m_spotifyTargets(std::make_unique<SpotifyTargets>(*this))
{
    if (storedUnmutedVolume)
        m_unmutedVolume = *storedUnmutedVolume;
    else
        m_unmutedVolume = m_volume > UnmuteThreshold ? m_volume : DefaultUnmutedVolume;
    applyEngineVolume(m_volume);
    m_sleepTimer = std::make_unique<SleepTimer>(clock, *this);
    m_upcoming = new UpcomingModel(this);
    m_announced = announced();
    m_outputs = dynamic_cast<SwitchingAudioEngine *>(m_engine.get());
    if (m_outputs) {
        connect(m_outputs, &SwitchingAudioEngine::outputLost, this, [this](const AudioOutput &lost) {
            // A song still loading clears its message when it starts; the notice waits for that.
            if (m_state == PlayState::Loading) {
                m_outputNotice = outputLostText(lost.name);
                return;
            }
            m_message = outputLostText(lost.name);
            notify();
        });
    }
}

Player::~Player()
{
    m_ticker.reset();
    m_engine->dispose();
}

// --- hooks -------------------------------------------------------------------------------------

void Player::setResolver(TrackLookup resolver)
{
    m_resolver = std::move(resolver);
}

void Player::setSpotifyMatch(TrackLookup match)
{
    m_spotifyMatch = std::move(match);
}

void Player::setMoreSongs(MoreSongs moreSongs)
{
    m_moreSongs = std::move(moreSongs);
}

void Player::setListenHandler(ListenHandler handler)
{
    m_listen.setHandler(std::move(handler));
}

void Player::attachSpotifyPlayback(SpotifyPlaybackInterface *playback)
{
    disconnect(m_playbackErrors);
    m_spotifyPlayback = playback;
    m_connectDevice.reset();
    if (playback)
        playback->setTarget(std::nullopt);
    if (!playback)
        return;
    playback->setVolume(m_volume);
    m_playbackErrors = connect(playback, &SpotifyPlaybackInterface::playbackError, this, [this](const QString &text) {
        if (!m_currentTrack || m_currentTrack->source != SpotifySource)
            return;
        m_state = PlayState::Error;
        m_message = text;
        notify();
    });
}

void Player::chooseConnectDevice(std::optional<SpotifyDevice> device)
{
    m_connectDevice = std::move(device);
    if (m_spotifyPlayback)
        m_spotifyPlayback->setTarget(m_connectDevice ? std::optional<QString>(m_connectDevice->id) : std::nullopt);
}

// --- reading -----------------------------------------------------------------------------------

bool Player::isCurrentTrack(const Track &track) const
{
    return isCurrentTrackId(track.id);
}

bool Player::isCurrentTrackId(const QString &trackId) const
{
    if (!m_currentTrack)
        return false;
    if (m_currentTrack->id == trackId)
        return true;
    const auto resolved = m_resolvedTracks.constFind(trackId);
    return resolved != m_resolvedTracks.constEnd() && resolved->id == m_currentTrack->id;
}

std::optional<Track> Player::resolvedTrack(const QString &unresolvedId) const
{
    const auto found = m_resolvedTracks.constFind(unresolvedId);
    if (found == m_resolvedTracks.constEnd())
        return std::nullopt;
    return *found;
}

bool Player::isSpotifyConnected() const
{
    return m_spotifyPlayback && m_spotifyPlayback->isLinked();
}

bool Player::needsResolution(const Track &track) const
{
    return track.source == ChartSource || (track.source == SpotifySource && !isSpotifyConnected());
}

// --- play --------------------------------------------------------------------------------------

QCoro::Task<void> Player::play(Track track, std::optional<QList<Track>> queue, std::optional<int> index)
{
    flushListen(false);
    const bool newQueue = queue.has_value();
    if (newQueue)
        m_queue = std::move(*queue);
    // A running fade must not carry on into the new song.
    m_fader.nextGeneration();
    applyEngineVolume(m_volume);
    placeCurrent(track, newQueue, index);
    if (newQueue) {
        // A fetch for the old queue no longer adds to this one.
        m_autoAddedIds.clear();
        ++m_queueGeneration;
    }
    m_restartAtZero = false;
    maybeFetchMoreSongs(track);

    // Nothing above waits, so the generation taken in each branch below orders this attempt
    // before any newer one.
    if (m_resolver && needsResolution(track))
        co_await resolveAndPlay(std::move(track));
    else if (!m_connectDevice || track.source == SpotifySource)
        co_await playHere(std::move(track));
    else
        co_await playMatchOnDevice(std::move(track));
}

void Player::placeCurrent(const Track &track, bool newQueue, std::optional<int> index)
{
    const auto holds = [this, &track](int i) { return i >= 0 && i < m_queue.size() && m_queue.at(i).id == track.id; };
    if (index && holds(*index)) {
        m_currentIndex = *index;
        return;
    }
    if (!newQueue && holds(m_currentIndex))
        return;
    m_currentIndex = -1;
    for (int i = 0; i < m_queue.size(); ++i) {
        if (m_queue.at(i).id == track.id) {
            m_currentIndex = i;
            return;
        }
    }
}

void Player::replaceCurrentQueueItem(const QString &replacedId, const Track &replacement)
{
    if (m_currentIndex < 0 || m_currentIndex >= m_queue.size() || m_queue.at(m_currentIndex).id != replacedId)
        return;
    // The queue is shared with whoever read it; a change is always a new list.
    QList<Track> queue = m_queue;
    queue[m_currentIndex] = replacement;
    m_queue = std::move(queue);
}

void Player::setLoading(const Track &track, const QString &message)
{
    m_currentTrack = track;
    m_state = PlayState::Loading;
    m_message = message;
}

void Player::fail(const QString &message)
{
    stopAllOutput();
    m_state = PlayState::Error;
    m_message = message;
}

QCoro::Task<void> Player::resolveAndPlay(Track track)
{
    setLoading(track, findingText(track.title));
    notify();
    const int generation = ++m_playGeneration;
    QPointer<Player> self(this);

    std::optional<Track> result = resolvedTrack(track.id);
    if (!result) {
        // A copy: the store may set another resolver while this one runs.
        const TrackLookup resolver = m_resolver;
        auto lookup = resolver(track);
        try {
            result = co_await std::move(lookup);
        } catch (...) {
            result.reset();
        }
        if (!self)
            co_return;
        // An answer that would need resolving again would send play round in circles.
        if (result && (result->id.isEmpty() || needsResolution(*result)))
            result.reset();
        // Kept even when this attempt was overtaken: the next play of the tile needs no lookup.
        if (result)
            m_resolvedTracks.insert(track.id, *result);
    }
    if (isStale(generation))
        co_return;

    if (result) {
        replaceCurrentQueueItem(track.id, *result);
        co_await play(*result, std::nullopt, m_currentIndex);
        co_return;
    }

    const int nextIndex = m_currentIndex + 1;
    if (m_currentIndex >= 0 && nextIndex < m_queue.size() && m_skipCount < MaxSkips) {
        ++m_skipCount;
        m_message = skippingText(track.title);
        notify();
        co_await play(m_queue.at(nextIndex), std::nullopt, nextIndex);
        co_return;
    }

    QString message = SongUnavailable;
    if (m_skipCount > 0)
        message = isSpotifyConnected() ? SongsUnavailable : SongsNeedSpotify;
    fail(message);
    m_skipCount = 0;
    notify();
}

QCoro::Task<void> Player::playHere(Track track)
{
    setLoading(track, loadingText(track.title));
    setPosition(0);
    m_durationMs = track.duration * 1000;
    notify();
    const int generation = ++m_playGeneration;

    if (track.source == SpotifySource)
        co_await playSpotifyTrack(std::move(track), generation);
    else
        co_await playLocal(std::move(track), generation);
}

QCoro::Task<void> Player::playLocal(Track track, int generation)
{
    pauseWebPlayerQuietly();
    // The file of an earlier song is no longer what the engine holds.
    m_localFile.clear();
    m_outputNotice.clear();
    QPointer<Player> self(this);
    QString file;
    StartResult result = StartResult::FileFailed;
    try {
        file = co_await songFile(track, false);
        if (!self || isStale(generation))
            co_return;
        result = co_await openAndStart(file, 0, generation);
        if (result == StartResult::FileFailed) {
            if (!self || isStale(generation))
                co_return;
            // The cached copy opens but does not play (or is cut short): fetch it once more. An
            // output that cannot play is no reason to: the file is fine.
            file = co_await songFile(track, true);
            if (!self || isStale(generation))
                co_return;
            result = co_await openAndStart(file, 0, generation);
        }
    } catch (...) {
        result = StartResult::FileFailed;
    }
    if (!self || isStale(generation))
        co_return;

    if (result != StartResult::Started) {
        fail(result == StartResult::OutputFailed ? OutputCannotPlay : CouldNotPlay);
        notify();
        co_return;
    }
    m_localFile = file;
    if (const qint64 engineDuration = m_engine->durationMs(); engineDuration > 0)
        m_durationMs = engineDuration;
    m_state = PlayState::Playing;
    m_message = std::exchange(m_outputNotice, QString());
    beginListen(track);
    m_lastStartMs = m_clock.nowMs();
    m_lastStallSongId.reset();
    m_stallPositionMs = -1;
    m_stallCount = 0;
    startTicker();
    notify();
}

QCoro::Task<QString> Player::songFile(Track track, bool redownload)
{
    if (!m_songFiles)
        throw std::runtime_error("no song files for local playback");
    auto fetch = m_songFiles->songFile(std::move(track), redownload);
    co_return co_await std::move(fetch);
}

QCoro::Task<Player::StartResult> Player::openAndStart(QString file, qint64 startMs, int generation)
{
    QPointer<Player> self(this);
    AudioEngine *engine = m_engine.get();
    bool outputFailed = false;
    try {
        auto opening = engine->open(file);
        co_await std::move(opening);
    } catch (const AudioOpenError &error) {
        outputFailed = error.cause() == AudioOpenError::Cause::Output;
        if (!outputFailed)
            co_return StartResult::FileFailed;
    } catch (...) {
        co_return StartResult::FileFailed;
    }
    // An overtaken attempt leaves the engine to the newer one.
    if (!self || isStale(generation) || engine != m_engine.get())
        co_return StartResult::Overtaken;
    if (outputFailed)
        co_return StartResult::OutputFailed;

    const qint64 songSeconds = m_currentTrack ? m_currentTrack->duration : 0;
    const qint64 fileMs = engine->durationMs();
    if (songSeconds > TruncationCheckAboveSeconds && fileMs > 0 && fileMs < TruncatedShare * songSeconds * 1000)
        co_return StartResult::FileFailed;

    engine->playFrom(startMs);
    for (int check = 0; check < StartChecks; ++check) {
        co_await m_clock.sleep(StartCheckMs, this);
        if (isStale(generation) || engine != m_engine.get())
            co_return StartResult::Overtaken;
        if (engine->positionMs() > startMs + StartedMarginMs)
            co_return StartResult::Started;
    }
    // Silent because no output takes the stream: the file is not to blame.
    if (m_outputs && m_outputs->hasOutputFailed())
        co_return StartResult::OutputFailed;
    co_return StartResult::FileFailed;
}

QCoro::Task<void> Player::playSpotifyTrack(Track track, int generation)
{
    auto playing = m_spotifyTargets->playSpotifyTrack(std::move(track), generation);
    co_await std::move(playing);
}

QCoro::Task<void> Player::playMatchOnDevice(Track track)
{
    setLoading(track, findingText(track.title));
    notify();
    const int generation = ++m_playGeneration;
    const QString deviceName = m_connectDevice ? m_connectDevice->name : QString();
    QPointer<Player> self(this);

    std::optional<Track> match;
    // Unlinked, a Spotify match would only be resolved back to a free song, and round again.
    if (m_spotifyMatch && isSpotifyConnected()) {
        const TrackLookup spotifyMatch = m_spotifyMatch;
        auto lookup = spotifyMatch(track);
        try {
            match = co_await std::move(lookup);
        } catch (...) {
            match.reset();
        }
    }
    if (!self || isStale(generation))
        co_return;

    if (match && match->source == SpotifySource) {
        replaceCurrentQueueItem(track.id, *match);
        co_await play(*match, std::nullopt, m_currentIndex);
        co_return;
    }
    fail(QStringLiteral("This song can’t play on ") + deviceName + QStringLiteral("."));
    notify();
}

// --- pause and play ----------------------------------------------------------------------------

void Player::togglePlay()
{
    if (m_currentTrack && m_currentTrack->source == SpotifySource) {
        toggleSpotifyPlay();
        return;
    }
    switch (m_state) {
    case PlayState::Loading:
        return;
    case PlayState::Playing:
        m_state = PlayState::Paused;
        fadeOutAndPause();
        notify();
        return;
    case PlayState::Paused:
        resumeWithFade();
        return;
    case PlayState::Idle:
    case PlayState::Error:
        if (m_currentTrack)
            play(*m_currentTrack);
        return;
    }
}

void Player::toggleSpotifyPlay()
{
    m_lastToggleMs = m_clock.nowMs();
    switch (m_state) {
    case PlayState::Loading:
        return;
    case PlayState::Playing:
        m_state = PlayState::Paused;
        notify();
        if (m_spotifyPlayback)
            runSpotifyToggle(m_spotifyPlayback->pause(), m_playGeneration);
        return;
    case PlayState::Paused:
        if (!m_listen.isPending() && m_currentTrack)
            beginListen(*m_currentTrack);
        m_state = PlayState::Playing;
        m_lastStartMs = m_clock.nowMs();
        notify();
        startTicker();
        if (m_spotifyPlayback)
            runSpotifyToggle(m_spotifyPlayback->resume(), m_playGeneration);
        return;
    case PlayState::Idle:
    case PlayState::Error:
        if (m_currentTrack)
            play(*m_currentTrack);
        return;
    }
}

void Player::runSpotifyToggle(QCoro::Task<void> request, int generation)
{
    [](QCoro::Task<void> toggle, QPointer<Player> self, int started) -> QCoro::Task<void> {
        QString failure;
        try {
            co_await std::move(toggle);
            co_return;
        } catch (const SpotifyPlaybackError &error) {
            failure = error.message();
        } catch (...) {
            failure = PlayerDidNotRespond;
        }
        // A failure that arrives after another song started belongs to nobody.
        if (!self || self->isStale(started))
            co_return;
        self->m_state = PlayState::Error;
        self->m_message = failure;
        self->notify();
    }(std::move(request), QPointer<Player>(this), generation);
}

void Player::pause()
{
    if (m_state == PlayState::Playing)
        togglePlay();
}

void Player::resume()
{
    if (m_currentTrack && m_state != PlayState::Playing && m_state != PlayState::Loading)
        togglePlay();
}

void Player::stop()
{
    pause();
}

void Player::next()
{
    skipBy(1);
}

void Player::previous()
{
    if (m_positionMs < PreviousRestartsAfterMs)
        skipBy(-1);
    else
        seek(0);
}

void Player::skipBy(int delta)
{
    if (!m_currentTrack || m_queue.isEmpty())
        return;
    const int target = m_currentIndex + delta;
    if (target < 0 || target >= m_queue.size())
        return;
    play(m_queue.at(target), std::nullopt, target);
}

void Player::seek(qint64 positionMs)
{
    if (m_state != PlayState::Playing && m_state != PlayState::Paused)
        return;
    positionMs = std::max<qint64>(0, positionMs);
    if (m_currentTrack && m_currentTrack->source == SpotifySource) {
        m_listen.seeked(positionMs);
        setPosition(positionMs);
        // Back from the last seconds, a pause near the start is no longer the song's end.
        m_spotifyTargets->clearNearEnd();
        if (m_spotifyPlayback)
            runSpotifyToggle(m_spotifyPlayback->seek(positionMs), m_playGeneration);
        return;
    }
    m_restartAtZero = false;
    // Past the end the engine starts at the end, ends, and the tick moves on once.
    if (m_durationMs > 0)
        positionMs = std::min(positionMs, m_durationMs);
    m_engine->playFrom(positionMs);
    if (m_state == PlayState::Paused)
        m_engine->pause();
    m_listen.seeked(positionMs);
    m_stallPositionMs = -1;
    m_stallCount = 0;
    setPosition(positionMs);
}

void Player::setVolume(double level)
{
    level = std::clamp(level, 0.0, 1.0);
    const bool unmuteChanged = level > UnmuteThreshold && level != m_unmutedVolume;
    if (level > UnmuteThreshold)
        m_unmutedVolume = level;
    if (level == m_volume) {
        if (unmuteChanged)
            Q_EMIT volumeChanged();
        return;
    }
    m_volume = level;
    Q_EMIT volumeChanged();
    if (m_spotifyPlayback)
        m_spotifyPlayback->setVolume(level);
    m_spotifyTargets->scheduleDeviceVolume();
    scheduleEngineVolume();
}

void Player::toggleMute()
{
    setVolume(m_volume > 0 ? 0.0 : m_unmutedVolume);
}

void Player::scheduleEngineVolume()
{
    if (m_volumeApplyPending)
        return;
    m_volumeApplyPending = true;
    m_clock.singleShot(VolumeApplyDelayMs, this, [this] {
        m_volumeApplyPending = false;
        // A paused engine keeps its level until the next resume brings it up to the new one; a
        // running fade ends at the new level by itself.
        if (m_state != PlayState::Paused && !m_fader.isRunning())
            applyEngineVolume(m_volume);
    });
}

void Player::applyEngineVolume(double level)
{
    m_engineLevel = level;
    m_engine->setVolume(level);
}

// --- fades -------------------------------------------------------------------------------------

QCoro::Task<bool> Player::rampVolume(qint64 ms, int generation, double from, std::optional<double> to)
{
    return m_fader.ramp(ms, generation, from, to);
}

QCoro::Task<void> Player::fadeOutAndPause()
{
    const int generation = m_fader.nextGeneration();
    // From where the engine is: a pause in the middle of a fade-in does not jump up first.
    auto fade = rampVolume(VolumeFader::PauseFadeMs, generation, m_engineLevel, 0.0);
    const bool faded = co_await std::move(fade);
    if (!faded || generation != m_fader.generation())
        co_return;
    m_engine->pause();
    // The paused engine holds the full level; the next resume fades up from 0 itself.
    applyEngineVolume(m_volume);
}

void Player::resumeWithFade()
{
    if (!m_listen.isPending() && m_currentTrack)
        beginListen(*m_currentTrack);
    const int generation = m_fader.nextGeneration();
    applyEngineVolume(0.0);
    if (!m_restartAtZero && !m_engine->hasEnded()) {
        m_engine->resume();
    } else {
        m_restartAtZero = false;
        m_engine->playFrom(0);
        m_listen.seeked(0);
        setPosition(0);
    }
    // Towards the live volume: a change during the fade moves where it ends.
    rampVolume(VolumeFader::ResumeFadeMs, generation, 0.0, std::nullopt);
    m_state = PlayState::Playing;
    m_lastStartMs = m_clock.nowMs();
    m_stallPositionMs = -1;
    m_stallCount = 0;
    startTicker();
    notify();
}

void Player::setAutoplay(bool on)
{
    if (on == m_autoplay)
        return;
    m_autoplay = on;
    if (!on) {
        QList<Track> kept = m_queue.mid(0, m_currentIndex + 1);
        for (const Track &track : upcoming()) {
            if (!m_autoAddedIds.contains(track.id))
                kept.append(track);
        }
        m_queue = std::move(kept);
        m_autoAddedIds.clear();
    }
    notify();
    maybeFetchMoreSongs();
}

// --- announcing ---------------------------------------------------------------------------------

Player::Announced Player::announced() const
{
    const std::optional<AudioOutput> output = localOutput();
    return {m_state, m_message, m_currentTrack, m_currentIndex, queueLength(), m_durationMs, m_autoplay, deviceMessage(),
            m_connectDevice ? m_connectDevice->id : QString(), output ? output->id : QString()};
}

void Player::notify()
{
    // The list first: a view that follows the current song finds the songs after it in place.
    const bool upcomingMoved = m_upcoming->setUpcoming(upcoming(), m_autoAddedIds);
    const Announced now = announced();
    const Announced before = std::exchange(m_announced, now);
    if (now.state != before.state)
        Q_EMIT stateChanged();
    if (now.message != before.message)
        Q_EMIT messageChanged();
    if (now.currentTrack != before.currentTrack)
        Q_EMIT currentTrackChanged();
    if (upcomingMoved || now.currentIndex != before.currentIndex || now.queueLength != before.queueLength)
        Q_EMIT queueChanged();
    if (now.durationMs != before.durationMs)
        Q_EMIT durationChanged();
    if (now.autoplay != before.autoplay)
        Q_EMIT autoplayChanged();
    if (now.deviceMessage != before.deviceMessage)
        Q_EMIT deviceMessageChanged();
    if (now.connectDeviceId != before.connectDeviceId || now.localOutputId != before.localOutputId)
        Q_EMIT outputChanged();
    Q_EMIT changed();
}

// --- the queue ---------------------------------------------------------------------------------

void Player::replaceQueue(QList<Track> queue)
{
    // The queue is shared with whoever read it; a change is always a new list.
    m_queue = std::move(queue);
}

void Player::addToQueue(const Track &track)
{
    if (!m_currentTrack) {
        play(track, QList<Track>({track}));
        return;
    }
    ensureQueue();
    int at = int(m_queue.size());
    for (int i = m_currentIndex + 1; i < m_queue.size(); ++i) {
        if (m_autoAddedIds.contains(m_queue.at(i).id)) {
            at = i;
            break;
        }
    }
    QList<Track> queue = m_queue;
    queue.insert(at, track);
    replaceQueue(std::move(queue));
    notify();
}

void Player::playNext(const Track &track)
{
    if (!m_currentTrack) {
        play(track, QList<Track>({track}));
        return;
    }
    ensureQueue();
    QList<Track> queue = m_queue;
    queue.insert(m_currentIndex + 1, track);
    replaceQueue(std::move(queue));
    m_autoAddedIds.remove(track.id);
    notify();
}

void Player::ensureQueue()
{
    if (m_currentIndex >= 0 || !m_currentTrack)
        return;
    replaceQueue({*m_currentTrack});
    m_currentIndex = 0;
}

void Player::appendRadioTracks(const QList<Track> &tracks)
{
    QSet<QString> known;
    for (const Track &track : std::as_const(m_queue))
        known.insert(track.id);
    QList<Track> queue = m_queue;
    bool added = false;
    for (const Track &track : tracks) {
        if (known.contains(track.id))
            continue;
        known.insert(track.id);
        queue.append(track);
        m_autoAddedIds.insert(track.id);
        added = true;
    }
    if (!added)
        return;
    replaceQueue(std::move(queue));
    notify();
}

void Player::moveUpcoming(int from, int to)
{
    QList<Track> rest = upcoming();
    if (from < 0 || from >= rest.size())
        return;
    const Track moved = rest.takeAt(from);
    rest.insert(std::clamp(to, 0, int(rest.size())), moved);
    replaceQueue(m_queue.mid(0, m_currentIndex + 1) + rest);
    notify();
}

void Player::removeUpcoming(int position)
{
    const int index = m_currentIndex + position + 1;
    if (position < 0 || index >= m_queue.size())
        return;
    QList<Track> queue = m_queue;
    const Track removed = queue.takeAt(index);
    replaceQueue(std::move(queue));
    m_autoAddedIds.remove(removed.id);
    notify();
    maybeFetchMoreSongs();
}

void Player::clearUpcoming()
{
    if (m_currentIndex < 0)
        return;
    replaceQueue(m_queue.mid(0, m_currentIndex + 1));
    m_autoAddedIds.clear();
    notify();
    maybeFetchMoreSongs();
}

// --- autoplay ----------------------------------------------------------------------------------

void Player::maybeFetchMoreSongs(std::optional<Track> seed)
{
    if (!seed)
        seed = m_currentTrack;
    if (!m_autoplay || !m_moreSongs || !seed || m_fetchingMoreSongs)
        return;
    if (m_currentIndex < 0 || m_currentIndex < m_queue.size() - 1)
        return;
    m_fetchingMoreSongs = true;
    fetchMoreSongs(m_queue.isEmpty() ? *seed : m_queue.last(), m_queueGeneration);
}

QCoro::Task<void> Player::fetchMoreSongs(Track seed, int generation)
{
    QPointer<Player> self(this);
    // A copy: the store may set another source while this one runs.
    const MoreSongs moreSongs = m_moreSongs;
    QList<Track> found;
    bool fetched = true;
    try {
        auto request = moreSongs(std::move(seed));
        found = co_await std::move(request);
    } catch (...) {
        fetched = false;
    }
    if (!self)
        co_return;
    m_fetchingMoreSongs = false;
    const bool sameQueue = generation == m_queueGeneration;
    // Added to the queue as it is now: edits made while the fetch ran are kept, and a song that
    // is already queued is not queued twice.
    if (fetched && sameQueue && m_autoplay)
        appendRadioTracks(found);
    wakeMoreSongsWaiters();
    if (!sameQueue)
        maybeFetchMoreSongs();
}

void Player::wakeMoreSongsWaiters()
{
    const auto waiters = std::exchange(m_moreSongsWaiters, {});
    for (const auto &waiter : waiters)
        waiter->settle(true);
}

void Player::stopAllOutput()
{
    m_engine->stop();
    pauseWebPlayerQuietly();
}

QCoro::Task<bool> Player::selectOutput(std::optional<AudioOutput> output)
{
    if (!m_outputs)
        co_return false;
    const int choice = ++m_outputChoice;
    const int generation = m_playGeneration;
    QPointer<Player> self(this);
    auto switching = m_outputs->selectOutput(std::move(output));
    const bool ok = co_await std::move(switching);
    if (!self || choice != m_outputChoice)
        co_return false;
    // Only the song that was playing or paused here, and that now sounds nowhere, fails; a play
    // started since owns the state, and a refused output leaves the song where it played.
    const bool carried = !isStale(generation) && m_currentTrack && m_currentTrack->source != SpotifySource
        && !m_localFile.isEmpty() && (m_state == PlayState::Playing || m_state == PlayState::Paused);
    if (!ok && carried && m_outputs->hasOutputFailed()) {
        fail(OutputCannotPlay);
        if (m_ticker)
            m_ticker->stop();
    }
    notify();
    co_return ok;
}

QCoro::Task<bool> Player::selectOutputById(std::optional<QString> outputId)
{
    std::optional<AudioOutput> output;
    if (outputId) {
        output = AudioDevices::findOutput(*outputId);
        if (!output)
            co_return false;
    }
    auto selecting = selectOutput(std::move(output));
    co_return co_await std::move(selecting);
}

std::optional<AudioOutput> Player::localOutput() const
{
    return m_outputs ? m_outputs->output() : std::nullopt;
}

SpotifyPlaybackInterface *Player::spotifyPlayback() const
{
    return m_spotifyPlayback.data();
}

void Player::pauseWebPlayerQuietly()
{
    if (m_spotifyPlayback && !m_spotifyPlayback->deviceId().isEmpty() && !m_spotifyPlayback->isPaused())
        ignoringFailure(m_spotifyPlayback->pause());
}

void Player::setPosition(qint64 positionMs)
{
    if (positionMs == m_positionMs)
        return;
    m_positionMs = positionMs;
    Q_EMIT positionChanged();
}

// --- listens and the tick ----------------------------------------------------------------------

void Player::beginListen(const Track &track)
{
    m_skipCount = 0;
    m_listen.begin(track, m_positionMs);
}

void Player::flushListen(bool ended)
{
    m_listen.flush(ended, m_positionMs, m_durationMs);
}

void Player::reportListenProgress()
{
    m_listen.progress(m_positionMs, m_durationMs);
}

void Player::startTicker()
{
    if (!m_ticker)
        m_ticker = std::make_unique<ClockRepeatingTimer>(m_clock);
    m_ticker->start(TickMs, [this] { tick(); });
}

void Player::tick()
{
    // Spotify songs follow the web player's or the device's reports, not the local engine.
    if (m_currentTrack && m_currentTrack->source == SpotifySource) {
        if (m_state == PlayState::Playing)
            m_spotifyTargets->spotifyPlayingTick();
        else if (m_state == PlayState::Paused)
            m_spotifyTargets->spotifyPausedTick();
        return;
    }
    if (m_state != PlayState::Playing || !m_currentTrack)
        return;
    // The engine may learn the song's exact length only once it plays.
    if (const qint64 length = m_engine->durationMs(); length > 0 && length != m_durationMs) {
        m_durationMs = length;
        notify();
    }
    const qint64 position = m_engine->positionMs();
    setPosition(position);
    reportListenProgress();
    detectStall(position);
    // Called on every tick while the engine stays ended; the state change it makes stops that.
    if (m_engine->hasEnded())
        onSongEnded();
}

void Player::detectStall(qint64 positionMs)
{
    if (positionMs == m_stallPositionMs && positionMs < m_durationMs - StallEndMarginMs) {
        if (++m_stallCount >= StallTicks && !m_recovering)
            recoverStalledSong();
    } else {
        m_stallCount = 0;
    }
    m_stallPositionMs = positionMs;
}

QCoro::Task<void> Player::recoverStalledSong()
{
    if (!m_currentTrack || m_recovering)
        co_return;
    m_recovering = true;
    if (m_lastStallSongId == m_currentTrack->id || m_localFile.isEmpty()) {
        m_engine->stop();
        m_state = PlayState::Error;
        m_message = CouldNotPlay;
        notify();
        m_stallCount = 0;
        m_recovering = false;
        co_return;
    }
    m_lastStallSongId = m_currentTrack->id;
    const int generation = m_playGeneration;
    const qint64 restartMs = std::max<qint64>(0, m_stallPositionMs);
    const Track track = *m_currentTrack;
    QPointer<Player> self(this);
    bool started = false;
    try {
        StartResult result = co_await openAndStart(m_localFile, restartMs, generation);
        if (self && result == StartResult::FileFailed && !isStale(generation)) {
            const QString file = co_await songFile(track, true);
            if (self && !isStale(generation)) {
                m_localFile = file;
                result = co_await openAndStart(file, restartMs, generation);
            }
        }
        started = result == StartResult::Started;
    } catch (...) {
        started = false;
    }
    if (!self)
        co_return;
    if (!isStale(generation) && !started) {
        m_state = PlayState::Error;
        m_message = CouldNotPlay;
        notify();
    }
    if (!isStale(generation) && started)
        m_listen.seeked(restartMs);
    m_stallCount = 0;
    m_recovering = false;
}

QCoro::Task<void> Player::onSongEnded()
{
    if (m_state != PlayState::Playing || m_waitingForMore)
        co_return;
    flushListen(true);
    const bool localSong = !m_currentTrack || m_currentTrack->source != SpotifySource;
    // A sleep timer set for the end of this song stops here, whichever tick saw the end first.
    if (m_sleepTimer->stopsAtEndOf(currentTrackId())) {
        m_restartAtZero = localSong;
        m_state = PlayState::Paused;
        notify();
        co_return;
    }
    if (m_fetchingMoreSongs && m_currentIndex >= 0 && m_currentIndex == m_queue.size() - 1) {
        m_waitingForMore = true;
        const QString songId = currentTrackId();
        const int index = m_currentIndex;
        m_message = FindingMoreSongs;
        notify();
        QPointer<Player> self(this);
        auto wait = std::make_shared<PendingResult<bool>>();
        m_moreSongsWaiters.push_back(wait);
        // Running out of time only ends the wait; the fetch goes on and may still add songs.
        const Clock::TimerId timer = m_clock.singleShot(MoreSongsWaitMs, this, [wait] { wait->settle(false); });
        co_await wait->wait();
        if (!self)
            co_return;
        m_clock.cancel(timer);
        m_waitingForMore = false;
        if (m_message == FindingMoreSongs)
            m_message.clear();
        if (currentTrackId() != songId || m_currentIndex != index)
            co_return;
    }
    if (m_currentIndex < 0 || m_currentIndex >= m_queue.size() - 1) {
        m_restartAtZero = localSong;
        m_state = PlayState::Paused;
        notify();
        co_return;
    }
    const int nextIndex = m_currentIndex + 1;
    co_await play(m_queue.at(nextIndex), std::nullopt, nextIndex);
}

// --- Spotify targets ---------------------------------------------------------------------------

QString Player::deviceMessage() const
{
    return m_spotifyTargets->deviceMessage();
}

QCoro::Task<bool> Player::moveToConnectDevice(SpotifyDevice device)
{
    auto moving = m_spotifyTargets->moveToConnectDevice(std::move(device));
    co_return co_await std::move(moving);
}

QCoro::Task<void> Player::moveBackToThisComputer()
{
    auto moving = m_spotifyTargets->moveBackToThisComputer();
    co_await std::move(moving);
}

QCoro::Task<void> Player::restartStalledSpotifyPlayback()
{
    auto restarting = m_spotifyTargets->restartStalledSpotifyPlayback();
    co_await std::move(restarting);
}
