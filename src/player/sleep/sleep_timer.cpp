/*
 * Pauses the player after a set time, at the end of the current song, or at whichever comes first
 * when both are chosen. setSleepTimer replaces the whole choice and runs the ticker while one is
 * active; each tick fires once due, else announces a changed minute count. stopsAtEndOf also
 * catches the song's end, but only ends the choice and leaves the player alone.
 */
#include "player/sleep/sleep_timer.h"

#include "player/player_interface.h"

SleepTimer::SleepTimer(Clock &clock, PlayerInterface &player, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_player(player)
    , m_ticker(clock)
{
}

void SleepTimer::setSleepTimer(qint64 durationMs, bool endOfSong)
{
    m_ticker.stop();
    m_sleepEndsAt.reset();
    if (durationMs > 0)
        m_sleepEndsAt = m_clock.nowMs() + durationMs;
    const std::optional<Track> current = m_player.currentTrack();
    // Without a current song there is no end to wait for, so this half of the choice is dropped.
    m_sleepAtSongEnd = endOfSong && current.has_value();
    m_sleepSongId.reset();
    if (current)
        m_sleepSongId = current->id;
    if (isActive())
        m_ticker.start(TickMs, [this] { tick(); });
    // At once, so that the screens never show the minutes of an earlier choice.
    m_sleepMinutesLeft = minutesLeft();
    Q_EMIT changed();
}

bool SleepTimer::stopsAtEndOf(const QString &songId)
{
    if (!m_sleepAtSongEnd || songId != m_sleepSongId)
        return false;
    setSleepTimer();
    return true;
}

std::optional<qint64> SleepTimer::sleepTimerRemaining() const
{
    if (!m_sleepEndsAt)
        return std::nullopt;
    return std::max<qint64>(0, *m_sleepEndsAt - m_clock.nowMs());
}

QVariant SleepTimer::remainingMs() const
{
    const std::optional<qint64> remaining = sleepTimerRemaining();
    return remaining ? QVariant(*remaining) : QVariant();
}

QVariant SleepTimer::sleepMinutesLeftValue() const
{
    return m_sleepMinutesLeft ? QVariant(*m_sleepMinutesLeft) : QVariant();
}

void SleepTimer::tick()
{
    const bool timeIsUp = m_sleepEndsAt && m_clock.nowMs() >= *m_sleepEndsAt;
    if (timeIsUp || (m_sleepAtSongEnd && songNearlyOver())) {
        fire();
        return;
    }
    const std::optional<int> minutes = minutesLeft();
    if (minutes != m_sleepMinutesLeft) {
        m_sleepMinutesLeft = minutes;
        Q_EMIT changed();
    }
}

std::optional<int> SleepTimer::minutesLeft() const
{
    const std::optional<qint64> remaining = sleepTimerRemaining();
    if (!remaining)
        return std::nullopt;
    const qint64 seconds = *remaining / 1000;
    // Rounds up: 61000 ms is 61 s and gives 120 / 60 = 2, while 60999 ms is cut to 60 s and gives
    // 1.
    int minutes = int((seconds + 59) / 60);
    // The last minute shows 1 until the timer fires, also in its last second.
    if (minutes == 0 && *remaining > 0)
        minutes = 1;
    return minutes;
}

bool SleepTimer::songNearlyOver() const
{
    const std::optional<Track> current = m_player.currentTrack();
    // Another song has started, also by skipping.
    if (!current || current->id != m_sleepSongId)
        return true;
    qint64 lengthMs = m_player.durationMs();
    if (lengthMs < 1)
        lengthMs = current->duration * 1000;
    // A paused song does not count as nearly over, however little is left.
    if (lengthMs <= 0 || m_player.state() != PlayState::Playing)
        return false;
    return lengthMs - m_player.positionMs() < SongEndMarginMs;
}

void SleepTimer::fire()
{
    // togglePlay would start a paused song again, so it is called only while playing; the choice
    // ends either way.
    if (m_player.state() == PlayState::Playing)
        m_player.togglePlay();
    setSleepTimer();
}
