#include "app/performance/quality_model.h"

#include "platform/frames/frame_timings.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {

std::optional<double> firstScreenRefreshRate()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return std::nullopt;
    return screens.first()->refreshRate();
}

} // namespace

QualityModel::QualityModel(Quality mode, bool promptAnswered, Clock &clock, RefreshRate refreshRate, QObject *parent)
    : QualityModelInterface(parent)
    , m_clock(clock)
    , m_refreshRate(refreshRate ? std::move(refreshRate) : RefreshRate(firstScreenRefreshRate))
    , m_mode(mode)
    , m_promptAnswered(promptAnswered)
    , m_watchStartUs(nowUs())
{
}

void QualityModel::setMode(Quality mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    m_window.clear();
    Q_EMIT changed();
}

void QualityModel::answerLighterPrompt(bool yes)
{
    m_promptAnswered = true;
    m_suggestLighter = false;
    // Lite notifies by itself when it is a change; otherwise the answer must still be saved.
    if (yes && m_mode != Quality::Lite)
        setMode(Quality::Lite);
    else
        Q_EMIT changed();
}

void QualityModel::applyShaderFallback(bool programLoaded)
{
    if (!programLoaded && m_autoChosen)
        setMode(Quality::Lite);
}

void QualityModel::attachFrameWatcher(FrameTimings *timings)
{
    m_watchStartUs = nowUs();
    if (timings)
        connect(timings, &FrameTimings::reported, this, &QualityModel::onFrameTimings);
}

qint64 QualityModel::slowThresholdUs(std::optional<double> refreshHz)
{
    double rate = refreshHz.value_or(60.0);
    if (!std::isfinite(rate))
        rate = 60.0;
    rate = std::clamp(rate, 30.0, 60.0);
    const double budget = std::round(1'000'000.0 / rate);
    return qint64(std::round(budget * 1.6));
}

void QualityModel::onFrameTimings(const FrameTimingBatch &batch)
{
    if (m_suggestLighter || m_promptAnswered || m_mode == Quality::Lite)
        return;
    const qint64 elapsed = nowUs() - m_watchStartUs;
    if (elapsed < WatchFromUs || elapsed > WatchUntilUs)
        return;
    const qint64 threshold = slowThresholdUs(m_refreshRate());
    for (const FrameTiming &timing : batch) {
        m_window.append(timing.totalUs() > threshold);
        if (m_window.size() < WindowFrames)
            continue;
        const double share = double(std::count(m_window.cbegin(), m_window.cend(), true)) / double(m_window.size());
        m_window.clear();
        m_slowWindowsInARow = share > SlowShare ? m_slowWindowsInARow + 1 : 0;
        if (m_slowWindowsInARow >= SlowWindowsToSuggest) {
            m_slowWindowsInARow = 0;
            m_suggestLighter = true;
            Q_EMIT changed();
            return;
        }
    }
}
