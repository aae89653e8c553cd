#pragma once

#include "core/time/clock.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <optional>

class PlayerInterface;

// Pauses the music after a chosen time or at the end of the current song. Nothing is saved: a
// restart forgets the timer. A timed choice outlives song changes; once the timer has fired or
// was turned off, nothing of it acts on later playback.
class SleepTimer : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool active READ isActive NOTIFY changed)
    Q_PROPERTY(bool sleepAtSongEnd READ sleepAtSongEnd NOTIFY changed)
    // Whole minutes left, rounded up; null without a timed choice (and before the first tick).
    Q_PROPERTY(QVariant sleepMinutesLeft READ sleepMinutesLeftValue NOTIFY changed)

public:
    static constexpr qint64 TickMs = 400;
    // The end-of-song choice pauses this close to the end, before the next song starts.
    static constexpr qint64 SongEndMarginMs = 700;

    SleepTimer(Clock &clock, PlayerInterface &player, QObject *parent = nullptr);

    // A time (`durationMs` above 0), the end of the current song, or, with neither, off. A new
    // choice replaces the old one at once. The end of the song needs a current song.
    Q_INVOKABLE void setSleepTimer(qint64 durationMs = 0, bool endOfSong = false);
    // The time until the timed choice pauses (0 once it has passed); none without one.
    std::optional<qint64> sleepTimerRemaining() const;
    // The same for the screens: milliseconds, or null.
    Q_INVOKABLE QVariant remainingMs() const;

    bool isActive() const { return m_sleepEndsAt.has_value() || m_sleepAtSongEnd; }
    bool sleepAtSongEnd() const { return m_sleepAtSongEnd; }
    std::optional<int> sleepMinutesLeft() const { return m_sleepMinutesLeft; }
    QVariant sleepMinutesLeftValue() const;
    std::optional<qint64> sleepEndsAt() const { return m_sleepEndsAt; }
    std::optional<QString> sleepSongId() const { return m_sleepSongId; }

    // The Player asks when a song has ended: true when the timer was waiting for the end of that
    // song, which then stops there (the timer is cleared) even if no tick came within the margin.
    bool stopsAtEndOf(const QString &songId);

Q_SIGNALS:
    void changed();

private:
    void tick();
    std::optional<int> minutesLeft() const;
    bool songNearlyOver() const;
    void fire();

    Clock &m_clock;
    PlayerInterface &m_player;
    ClockRepeatingTimer m_ticker;
    std::optional<qint64> m_sleepEndsAt;
    bool m_sleepAtSongEnd = false;
    std::optional<QString> m_sleepSongId;
    std::optional<int> m_sleepMinutesLeft;
};
