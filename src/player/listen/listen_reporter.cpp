#include "player/listen/listen_reporter.h"

#include "core/time/clock.h"

#include <algorithm>

ListenReporter::ListenReporter(Clock &clock) : m_clock(clock) {}

void ListenReporter::begin(const Track &track, qint64 positionMs)
{
    ListenEvent listen;
    listen.track = track;
    listen.at = QDateTime::fromMSecsSinceEpoch(m_clock.nowMs());
    m_listen = std::move(listen);
    m_lastPositionMs = std::max<qint64>(0, positionMs);
    m_lastReportMs.reset();
}

void ListenReporter::seeked(qint64 positionMs)
{
    m_lastPositionMs = std::max<qint64>(0, positionMs);
}

void ListenReporter::advanceTo(qint64 positionMs, qint64 durationMs)
{
    if (positionMs > m_lastPositionMs)
        m_listen->ms += positionMs - m_lastPositionMs;
    // A position that went back without a seek (an engine reopened, a rewind at the end) is
    // taken as the new mark; only forward movement counts.
    m_lastPositionMs = positionMs;
    if (durationMs > 0)
        m_listen->ms = std::min(m_listen->ms, durationMs);
}

void ListenReporter::progress(qint64 positionMs, qint64 durationMs)
{
    if (!m_listen)
        return;
    advanceTo(positionMs, durationMs);
    const qint64 heard = m_listen->ms;
    if (heard < ReportEveryMs && (durationMs < 1 || heard * 2 < durationMs))
        return;
    if (m_lastReportMs && heard - *m_lastReportMs < ReportEveryMs)
        return;
    m_lastReportMs = heard;
    report();
}

void ListenReporter::flush(bool ended, qint64 positionMs, qint64 durationMs)
{
    if (!m_listen)
        return;
    advanceTo(ended && durationMs > 0 ? durationMs : positionMs, durationMs);
    m_listen->end = ended;
    report();
    m_listen.reset();
}

void ListenReporter::report()
{
    if (m_handler)
        m_handler(m_listen->track, m_listen->ms, m_listen->end, m_listen->at);
}
