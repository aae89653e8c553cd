#include "player/player.h"

#include "core/store/record_variants.h"

#include "platform/audio/audio_devices.h"
#include "player/engine/audio_engine.h"
#include "player/engine/switching_audio_engine.h"
#include "player/song_file_source.h"
#include "player/spotify/spotify_playback.h"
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

constexpr qint64 PreviousRestartsAfterMs = 4000;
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
{
    if (storedUnmutedVolume)
        m_unmutedVolume = *storedUnmutedVolume;
    else
        m_unmutedVolume = m_volume > UnmuteThreshold ? m_volume : DefaultUnmutedVolume;
    m_engine->setVolume(m_volume);
    m_outputs = dynamic_cast<SwitchingAudioEngine *>(m_engine.get());
    if (m_outputs) {
        connect(m_outputs, &SwitchingAudioEngine::outputLost, this, [this](const AudioOutput &lost) {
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

void Player::setListenHandler(ListenHandler handler)
{
    m_onListen = std::move(handler);
}

void Player::attachSpotifyPlayback(SpotifyPlayback *playback)
{
    disconnect(m_playbackErrors);
    m_spotifyPlayback = playback;
    m_connectDevice.reset();
    if (!playback)
        return;
    playback->setVolume(m_volume);
    m_playbackErrors = connect(playback, &SpotifyPlayback::playbackError, this, [this](const QString &text) {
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

QVariantMap Player::currentTrackMap() const
{
    return m_currentTrack ? RecordVariants::fromTrack(*m_currentTrack) : QVariantMap();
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
    ++m_fadeGeneration;
    m_engine->setVolume(m_volume);
    placeCurrent(track, newQueue, index);
    if (newQueue)
        ++m_queueGeneration;
    m_restartAtZero = false;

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
    QPointer<Player> self(this);
    QString file;
    bool started = false;
    try {
        file = co_await songFile(track, false);
        if (!self || isStale(generation))
            co_return;
        started = co_await openAndStart(file, 0, generation);
        if (!started) {
            if (!self || isStale(generation))
                co_return;
            // The cached copy opens but does not play (or is cut short): fetch it once more.
            file = co_await songFile(track, true);
            if (!self || isStale(generation))
                co_return;
            started = co_await openAndStart(file, 0, generation);
        }
    } catch (...) {
        started = false;
    }
    if (!self || isStale(generation))
        co_return;

    if (!started) {
        fail(CouldNotPlay);
        notify();
        co_return;
    }
    m_localFile = file;
    if (const qint64 engineDuration = m_engine->durationMs(); engineDuration > 0)
        m_durationMs = engineDuration;
    m_state = PlayState::Playing;
    m_message.clear();
    beginListen(track);
    m_lastStartMs = m_clock.nowMs();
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

QCoro::Task<bool> Player::openAndStart(QString file, qint64 startMs, int generation)
{
    QPointer<Player> self(this);
    AudioEngine *engine = m_engine.get();
    try {
        auto opening = engine->open(file);
        co_await std::move(opening);
    } catch (...) {
        co_return false;
    }
    // An overtaken attempt leaves the engine to the newer one.
    if (!self || isStale(generation) || engine != m_engine.get())
        co_return false;

    const qint64 songSeconds = m_currentTrack ? m_currentTrack->duration : 0;
    const qint64 fileMs = engine->durationMs();
    if (songSeconds > TruncationCheckAboveSeconds && fileMs > 0 && fileMs < TruncatedShare * songSeconds * 1000)
        co_return false;

    engine->playFrom(startMs);
    for (int check = 0; check < StartChecks; ++check) {
        co_await m_clock.sleep(StartCheckMs, this);
        if (isStale(generation) || engine != m_engine.get())
            co_return false;
        if (engine->positionMs() > startMs + StartedMarginMs)
            co_return true;
    }
    co_return false;
}

QCoro::Task<void> Player::playSpotifyTrack(Track track, int generation)
{
    m_engine->stop();
    if (m_ticker)
        m_ticker->stop();
    if (!m_spotifyPlayback || !isSpotifyConnected()) {
        fail(ConnectToPlay);
        notify();
        co_return;
    }

    QPointer<Player> self(this);
    QPointer<SpotifyPlayback> playback = m_spotifyPlayback;
    QString failure;
    try {
        auto request = playback->playUri(track.uri, 0);
        co_await std::move(request);
    } catch (const SpotifyPlaybackError &error) {
        failure = error.message();
    } catch (...) {
        failure = CouldNotPlay;
    }
    if (!self || isStale(generation))
        co_return;

    if (failure.isEmpty()) {
        m_state = PlayState::Playing;
        m_message.clear();
        beginListen(track);
        m_lastStartMs = m_clock.nowMs();
        startTicker();
    } else {
        // The song before may still sound in the web player; an error must not.
        fail(failure);
    }
    notify();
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
        ++m_fadeGeneration;
        m_engine->pause();
        notify();
        return;
    case PlayState::Paused:
        if (!m_listenTrack && m_currentTrack)
            beginListen(*m_currentTrack);
        ++m_fadeGeneration;
        if (!m_restartAtZero && !m_engine->hasEnded()) {
            m_engine->resume();
        } else {
            m_restartAtZero = false;
            m_engine->playFrom(0);
            setPosition(0);
        }
        m_engine->setVolume(m_volume);
        m_state = PlayState::Playing;
        m_lastStartMs = m_clock.nowMs();
        startTicker();
        notify();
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
        if (!m_listenTrack && m_currentTrack)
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
    [](QCoro::Task<void> request, QPointer<Player> self, int generation) -> QCoro::Task<void> {
        QString failure;
        try {
            co_await std::move(request);
            co_return;
        } catch (const SpotifyPlaybackError &error) {
            failure = error.message();
        } catch (...) {
            failure = PlayerDidNotRespond;
        }
        // A failure that arrives after another song started belongs to nobody.
        if (!self || self->isStale(generation))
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
        setPosition(positionMs);
        if (m_spotifyPlayback)
            runSpotifyToggle(m_spotifyPlayback->seek(positionMs), m_playGeneration);
        return;
    }
    m_restartAtZero = false;
    m_engine->playFrom(positionMs);
    if (m_state == PlayState::Paused)
        m_engine->pause();
    setPosition(positionMs);
}

void Player::setVolume(double level)
{
    level = std::clamp(level, 0.0, 1.0);
    if (level > UnmuteThreshold)
        m_unmutedVolume = level;
    if (level == m_volume)
        return;
    m_volume = level;
    if (m_spotifyPlayback)
        m_spotifyPlayback->setVolume(level);
    // A paused engine keeps its level until the next resume brings it up to the new one.
    if (m_state != PlayState::Paused)
        m_engine->setVolume(level);
    Q_EMIT volumeChanged();
}

void Player::setAutoplay(bool on)
{
    if (on == m_autoplay)
        return;
    m_autoplay = on;
    notify();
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
    const bool carrying = m_currentTrack && m_currentTrack->source != SpotifySource && !m_localFile.isEmpty()
        && (m_state == PlayState::Playing || m_state == PlayState::Paused);
    QPointer<Player> self(this);
    auto switching = m_outputs->selectOutput(std::move(output));
    const bool ok = co_await std::move(switching);
    if (!self || choice != m_outputChoice)
        co_return false;
    if (!ok && carrying) {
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
    m_listenTrack = track;
    m_listenStartMs = m_clock.nowMs();
}

void Player::flushListen(bool ended)
{
    if (!m_listenTrack)
        return;
    const Track track = *std::exchange(m_listenTrack, std::nullopt);
    const qint64 heardMs = ended ? m_durationMs : m_positionMs;
    if (m_onListen)
        m_onListen(track, heardMs, ended, QDateTime::fromMSecsSinceEpoch(m_listenStartMs));
}

void Player::startTicker()
{
    if (!m_ticker)
        m_ticker = std::make_unique<ClockRepeatingTimer>(m_clock);
    m_ticker->start(TickMs, [this] { tick(); });
}

void Player::tick()
{
    if (m_state != PlayState::Playing || !m_currentTrack || m_currentTrack->source == SpotifySource)
        return;
    setPosition(m_engine->positionMs());
}
