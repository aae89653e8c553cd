#pragma once

#include "core/records/listen_event.h"
#include "player/player_interface.h"

#include <optional>

class Clock;

// The pending listen of the current song and its reports to the store. Time heard is what the
// position moved while playing: a seek moves the position without adding to it, so a listen that
// jumps to the last seconds of a song is not counted as the whole song. Reports of one listen
// share its start time and carry growing milliseconds.
class ListenReporter
{
public:
    static constexpr qint64 ReportEveryMs = 30000;

    explicit ListenReporter(Clock &clock);

    void setHandler(PlayerInterface::ListenHandler handler) { m_handler = std::move(handler); }

    bool isPending() const { return m_listen.has_value(); }
    // The listen in progress, if any.
    std::optional<ListenEvent> pending() const { return m_listen; }

    // A song starts (or resumes with no listen pending) at `positionMs`.
    void begin(const Track &track, qint64 positionMs = 0);
    // The position jumped: nothing between the old and the new one was heard.
    void seeked(qint64 positionMs);
    // The position while playing; reports when one is due: at 30 s heard or at half the song,
    // whichever comes first (only at 30 s while the length is unknown), then every 30 s more.
    void progress(qint64 positionMs, qint64 durationMs);
    // Ends the pending listen with a last report. A song that played to its end is heard up to
    // its length (or up to `positionMs` while its length is unknown).
    void flush(bool ended, qint64 positionMs, qint64 durationMs);

private:
    void advanceTo(qint64 positionMs, qint64 durationMs);
    void report();

    Clock &m_clock;
    PlayerInterface::ListenHandler m_handler;
    std::optional<ListenEvent> m_listen;
    qint64 m_lastPositionMs = 0;
    // Heard milliseconds at the last progress report; none before the first.
    std::optional<qint64> m_lastReportMs;
};
