/*
 * Starts Spotify songs, follows them on the Player's tick and moves playback between this computer
 * and a Connect device, working directly on the Player's own fields. The requests are coroutines,
 * so the Player or the playback object can be gone after an await; QPointer guards catch that, and
 * the play generation tells a start or restart that a newer one took over. The tick measures
 * silence and outside pauses from m_lastStartMs and recognises the end of a song by m_nearEnd, so
 * code that starts or resumes playback has to renew both. Failed starts and restarts go to
 * player.fail, failed moves to m_deviceMessage.
 */
#include "player/spotify/spotify_targets.h"

#include "platform/audio/audio_engine.h"
#include "player/player.h"
#include "spotify/playback/spotify_playback_interface.h"
#include "spotify/playback/spotify_device_not_found.h"
#include "spotify/webplayer/spotify_playback_error.h"

#include <QPointer>

#include <utility>

namespace {

const QString SpotifySource = QStringLiteral("spotify");
const QString CouldNotPlay = QStringLiteral("This song couldn’t be played right now.");
const QString ConnectToPlay = QStringLiteral("Connect your account in Settings to play this song.");
const QString StoppedResponding = QStringLiteral("The player stopped responding. Try again.");
const QString ConnectFirst = QStringLiteral("Connect your account in Settings first.");
const QString NotOnSpotify = QStringLiteral("This song isn’t on Spotify, so it can’t play there.");
const QString CouldNotReachDevice = QStringLiteral("Couldn’t reach that device. Try again.");
const QString CouldNotMoveBack = QStringLiteral("Couldn’t move it back. Try again.");

QString loadingText(const QString &title)
{
    return QStringLiteral("Loading “") + title + QStringLiteral("”…");
}

// The sentence of a failure: its own for a SpotifyPlaybackError, else `fallback`.
QString failureText(const std::exception_ptr &failure, const QString &fallback)
{
    // Rethrowing gives the exception its type back so that the catch clauses can sort it. The
    // pointer must not be null, so callers test `failure` before they ask.
    try {
        std::rethrow_exception(failure);
    } catch (const SpotifyPlaybackError &error) {
        return error.message();
    } catch (...) {
        return fallback;
    }
}

bool isDeviceNotFound(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const SpotifyDeviceNotFound &) {
        return true;
    } catch (...) {
        return false;
    }
}

// For requests whose outcome changes nothing here. QCoro runs a coroutine from the moment it is
// called, so callers may drop the returned task; the inner task is taken by value so that it lives
// in this coroutine until it ends.
QCoro::Task<void> ignoringFailure(QCoro::Task<void> task)
{
    try {
        co_await std::move(task);
    } catch (...) {
    }
}

} // namespace

SpotifyTargets::SpotifyTargets(Player &player)
    : m_player(player)
{
}

// --- starting a song -------------------------------------------------------------------------------

QCoro::Task<void> SpotifyTargets::playSpotifyTrack(Track track, int generation)
{
    Player &player = m_player;
    // Engine and ticker stop before the first await: the old song falls silent at once, and no
    // tick runs on its state while the new one loads.
    player.m_engine->stop();
    if (player.m_ticker)
        player.m_ticker->stop();
    QPointer<SpotifyPlaybackInterface> playback = player.m_spotifyPlayback;
    if (!playback || !playback->isLinked()) {
        player.fail(ConnectToPlay);
        player.notify();
        co_return;
    }

    player.m_message = loadingText(track.title);
    player.notify();
    QString line = QStringLiteral("play ") + track.uri;
    if (player.m_connectDevice)
        line += QStringLiteral(" on ") + player.m_connectDevice->name;
    playback->log(line);

    // This object belongs to the Player, so once `self` is null neither `player` nor a member may
    // be touched. That is why `self` is tested before isStale, which needs the Player.
    QPointer<Player> self(&player);
    std::exception_ptr failure;
    try {
        auto request = playback->playUri(track.uri, 0);
        co_await std::move(request);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || player.isStale(generation))
        co_return;

    // A lost device is the one failure that gets a second try; others fall through to the error
    // below. `failure` is tested first because isDeviceNotFound cannot take a null pointer.
    if (failure && isDeviceNotFound(failure) && player.m_connectDevice && playback) {
        // The chosen device is gone (switched off, or signed out): play here instead of failing.
        playback->log(QStringLiteral("the chosen device ") + player.m_connectDevice->name
                      + QStringLiteral(" is gone: playing on this computer"));
        player.m_connectDevice.reset();
        // Device and target are cleared before the second request, or it would be aimed at the
        // lost device again. The message stays even when the retry works, to explain why the song
        // plays here.
        playback->setTarget(std::nullopt);
        m_deviceMessage = CouldNotReachDevice;
        failure = nullptr;
        try {
            auto request = playback->playUri(track.uri, 0);
            co_await std::move(request);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self || player.isStale(generation))
            co_return;
    }

    if (!failure) {
        player.m_state = PlayState::Playing;
        player.m_message.clear();
        player.beginListen(track);
        // A flag left over from the song before would make the first paused report look like the
        // end of this one, whose position is still below EndedBelowMs.
        m_nearEnd = false;
        player.m_lastStartMs = player.m_clock.nowMs();
        player.m_lastStallSongId.reset();
        player.startTicker();
    } else {
        // The song before may still sound in the web player; an error must not.
        player.fail(failureText(failure, CouldNotPlay));
    }
    player.notify();
}

// --- the tick --------------------------------------------------------------------------------------

void SpotifyTargets::pollDevice()
{
    // Noted when the poll is sent, not when it is answered, so a slow answer does not lead to a
    // new poll on every tick.
    m_lastDevicePollMs = m_player.m_clock.nowMs();
    ignoringFailure(m_player.m_spotifyPlayback->pollRemoteState());
}

void SpotifyTargets::spotifyPlayingTick()
{
    Player &player = m_player;
    SpotifyPlaybackInterface *playback = player.m_spotifyPlayback;
    if (!playback)
        return;
    const qint64 now = player.m_clock.nowMs();
    if (player.m_connectDevice && now - m_lastDevicePollMs > PlayingDevicePollMs)
        pollDevice();

    // The watchdog: a web player that stopped reporting, or loads for ever, is started afresh.
    if (!player.m_connectDevice && !playback->deviceId().isEmpty() && !player.m_recovering
        && (now - player.m_lastStartMs) / 1000 > SilentSeconds) {
        // Whole seconds are compared: 8,999 ms counts as 8 and passes, 9,000 ms counts as 9 and
        // restarts. The condition above asks for the same span since the last start, which leaves
        // a new song time for its first report, and m_recovering keeps later ticks from starting a
        // second restart meanwhile.
        if ((now - playback->lastProgressReportMs()) / 1000 > SilentSeconds || playback->isStateStale()) {
            restartStalledSpotifyPlayback();
            return;
        }
    }

    const qint64 position = playback->estimatedPositionMs();
    // The reported length replaces the Player's own, as the end-of-song test below depends on it;
    // 0 means there is nothing to take over.
    if (const qint64 duration = playback->reportedDurationMs(); duration > 0 && duration != player.m_durationMs) {
        player.m_durationMs = duration;
        player.notify();
    }
    player.setPosition(position);

    if (!playback->isPaused()) {
        player.reportListenProgress();
        if (player.m_durationMs > 0 && position >= player.m_durationMs - NearEndMs)
            m_nearEnd = true;
        return;
    }
    // The end shows over two ticks. In a song of 200,000 ms, playing at 197,500 or later sets
    // m_nearEnd; a later paused tick below 3,000 ms is then the end. Without the flag, a pause
    // shortly after the start would skip the song. It is cleared before onSongEnded so that one
    // end is announced once.
    if (m_nearEnd && position < EndedBelowMs) {
        m_nearEnd = false;
        player.onSongEnded();
        return;
    }
    // True from 5,000 ms after the start, so a paused state reported while the song is still
    // getting going is not taken for somebody's pause.
    if ((now - player.m_lastStartMs) / 1000 > PausedElsewhereSeconds && !m_nearEnd) {
        // Paused from another device or app.
        player.m_state = PlayState::Paused;
        player.notify();
    }
}

void SpotifyTargets::spotifyPausedTick()
{
    Player &player = m_player;
    SpotifyPlaybackInterface *playback = player.m_spotifyPlayback;
    if (!playback)
        return;
    const qint64 now = player.m_clock.nowMs();
    // Shortly after a toggle the reported state can still be the one from before it, which would
    // turn a fresh pause back into playing.
    if (now - player.m_lastToggleMs < ToggleSettleMs)
        return;
    if (player.m_connectDevice && now - m_lastDevicePollMs > PausedDevicePollMs)
        pollDevice();
    // On this computer a report counts while it is younger than 2,500 ms; an older one may
    // describe the time before the pause. A Connect device is judged by its polled state instead.
    if (!player.m_connectDevice && now - playback->lastProgressReportMs() >= FreshReportMs)
        return;
    if (playback->isPaused() || playback->isStateStale())
        return;
    // Played again from elsewhere.
    player.m_state = PlayState::Playing;
    // Restarts the grace time of the watchdog and of the paused-elsewhere test, which would
    // otherwise count the whole pause.
    player.m_lastStartMs = now;
    m_nearEnd = false;
    player.notify();
}

QCoro::Task<void> SpotifyTargets::restartStalledSpotifyPlayback()
{
    Player &player = m_player;
    QPointer<SpotifyPlaybackInterface> playback = player.m_spotifyPlayback;
    if (!playback || !player.m_currentTrack || player.m_currentTrack->source != SpotifySource)
        co_return;
    // The watchdog rests while this is true, so each way out that still has a Player must clear
    // it.
    player.m_recovering = true;
    const int generation = player.m_playGeneration;
    const Track track = *player.m_currentTrack;

    // The id stays set after a restart and playSpotifyTrack clears it on a successful start, so a
    // second stall without a new start in between ends here.
    if (player.m_lastStallSongId == track.id) {
        // Silent twice for one start: restarting again would only loop.
        player.fail(StoppedResponding);
        player.notify();
        player.m_recovering = false;
        co_return;
    }
    player.m_lastStallSongId = track.id;
    const qint64 position = playback->estimatedPositionMs();
    playback->log((playback->isStateStale() ? QStringLiteral("stuck loading") : QStringLiteral("silent for 8 s"))
                  + QStringLiteral(" while playing: restarting and carrying on at %1 ms").arg(position));

    QPointer<Player> self(&player);
    std::exception_ptr failure;
    try {
        auto restarting = playback->restart();
        co_await std::move(restarting);
        if (!self)
            co_return;
        if (player.isStale(generation)) {
            player.m_recovering = false;
            co_return;
        }
        // The playback may have gone during restart(). The throw joins the common failure path,
        // where failureText turns it into StoppedResponding.
        if (!playback)
            throw std::runtime_error("the playback is gone");
        auto request = playback->playUri(track.uri, position);
        co_await std::move(request);
        if (!self)
            co_return;
        player.m_lastStartMs = player.m_clock.nowMs();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // When another song was started meanwhile, the failure no longer concerns what plays and is
    // dropped, but m_recovering is cleared all the same.
    if (failure && !player.isStale(generation)) {
        player.fail(failureText(failure, StoppedResponding));
        player.notify();
    }
    player.m_recovering = false;
}

void SpotifyTargets::scheduleDeviceVolume()
{
    Player &player = m_player;
    if (!player.m_connectDevice || !player.m_spotifyPlayback)
        return;
    // A dragged slider sends one request, after it rests.
    if (m_deviceVolumeTimer)
        player.m_clock.cancel(m_deviceVolumeTimer);
    // Changes at 0, 100 and 200 ms give one request at 550 ms, with the volume read at that
    // moment. The id goes back to 0 first, as 0 means that no timer is waiting.
    m_deviceVolumeTimer = player.m_clock.singleShot(DeviceVolumeDelayMs, &player, [this] {
        m_deviceVolumeTimer = 0;
        if (m_player.m_connectDevice && m_player.m_spotifyPlayback)
            ignoringFailure(m_player.m_spotifyPlayback->setDeviceVolume(m_player.m_volume));
    });
}

// --- moving to a device and back -------------------------------------------------------------------

QCoro::Task<bool> SpotifyTargets::moveToConnectDevice(SpotifyDevice device)
{
    Player &player = m_player;
    m_deviceMessage.clear();
    QPointer<SpotifyPlaybackInterface> playback = player.m_spotifyPlayback;
    if (!playback || !playback->isLinked()) {
        m_deviceMessage = ConnectFirst;
        player.notify();
        co_return false;
    }

    QPointer<Player> self(&player);
    // The target to restore if the move fails; no value stands for this computer.
    const std::optional<QString> previousTarget = player.m_connectDevice
        ? std::optional<QString>(player.m_connectDevice->id) : std::nullopt;
    // What the local engine played, to bring it back when the move fails.
    bool localStopped = false;
    bool localWasPlaying = false;
    qint64 localPositionMs = 0;
    std::exception_ptr failure;
    try {
        // Four cases: with nothing playing, the target moves without starting anything; a local
        // song is exchanged for its Spotify match; a Spotify song with no web player page ready is
        // started on the device; otherwise the running playback is transferred with its play
        // state.
        if (!player.m_currentTrack || player.m_state == PlayState::Idle) {
            auto moving = playback->transferTo(device.id, false);
            co_await std::move(moving);
        } else if (player.m_currentTrack->source != SpotifySource) {
            const Track current = *player.m_currentTrack;
            std::optional<Track> match;
            if (player.m_spotifyMatch) {
                // A copy, so the callable outlives the await even if the Player's own is replaced.
                const Player::TrackLookup lookup = player.m_spotifyMatch;
                auto finding = lookup(current);
                try {
                    match = co_await std::move(finding);
                } catch (...) {
                    match.reset();
                }
                if (!self)
                    co_return false;
            }
            if (!match || match->source != SpotifySource) {
                m_deviceMessage = NotOnSpotify;
                player.notify();
                co_return false;
            }
            // Position and play state are read before stop(), and localStopped is set after it, so
            // the failure path revives the engine only if this move silenced it.
            localPositionMs = player.m_engine->positionMs();
            localWasPlaying = player.m_state == PlayState::Playing;
            player.m_engine->stop();
            localStopped = true;
            if (player.m_ticker)
                player.m_ticker->stop();
            // playUri takes no device, so the target has to be set beforehand.
            playback->setTarget(device.id);
            auto playing = playback->playUri(match->uri, localPositionMs);
            co_await std::move(playing);
            if (!self)
                co_return false;
            // playUri starts the song, so one that was paused here is paused again on the device.
            if (!localWasPlaying && playback) {
                auto pausing = playback->pause();
                co_await std::move(pausing);
                if (!self)
                    co_return false;
            }
            // Queue and current track change only after the requests succeeded; a failure
            // therefore still finds the local song in place.
            player.replaceCurrentQueueItem(current.id, *match);
            player.m_currentTrack = *match;
            player.m_state = localWasPlaying ? PlayState::Playing : PlayState::Paused;
            m_nearEnd = false;
            player.m_lastStartMs = player.m_clock.nowMs();
            player.startTicker();
        } else if (!player.m_connectDevice && playback->deviceId().isEmpty()) {
            // Nothing plays in the web player: start the song on the device.
            playback->setTarget(device.id);
            auto playing = playback->playUri(player.m_currentTrack->uri, player.m_positionMs);
            co_await std::move(playing);
        } else {
            auto moving = playback->transferTo(device.id, player.m_state == PlayState::Playing);
            co_await std::move(moving);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return false;

    if (failure) {
        if (playback)
            playback->setTarget(previousTarget);
        if (localStopped) {
            // Never left "playing" in silence: the song carries on here.
            player.m_engine->playFrom(localPositionMs);
            if (localWasPlaying)
                player.startTicker();
            else
                player.m_engine->pause();
        }
        m_deviceMessage = failureText(failure, CouldNotReachDevice);
        player.notify();
        co_return false;
    }
    // The transfer cases have not set the target yet; for the other two this repeats the same id.
    if (playback)
        playback->setTarget(device.id);
    player.m_connectDevice = device;
    player.notify();
    co_return true;
}

QCoro::Task<void> SpotifyTargets::moveBackToThisComputer()
{
    Player &player = m_player;
    m_deviceMessage.clear();
    QPointer<SpotifyPlaybackInterface> playback = player.m_spotifyPlayback;
    if (!player.m_connectDevice || !playback)
        co_return;
    // Cleared before the request and not put back on failure: from here on the Player treats this
    // computer as the output, and a failure leaves just a message.
    player.m_connectDevice.reset();
    const bool wasPlaying = player.m_state == PlayState::Playing;
    std::optional<QString> uri;
    if (player.m_currentTrack && player.m_currentTrack->source == SpotifySource)
        uri = player.m_currentTrack->uri;

    QPointer<Player> self(&player);
    std::exception_ptr failure;
    try {
        auto returning = playback->returnFromDevice(uri, wasPlaying, player.m_positionMs);
        co_await std::move(returning);
        if (!self)
            co_return;
        if (wasPlaying)
            player.m_lastStartMs = player.m_clock.nowMs();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure)
        m_deviceMessage = failureText(failure, CouldNotMoveBack);
    player.notify();
}
