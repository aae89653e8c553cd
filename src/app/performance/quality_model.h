#pragma once

#include "app/performance/quality.h"
#include "app/performance/quality_model_interface.h"
#include "core/time/clock.h"
#include "platform/frames/frame_timing.h"

#include <QList>

#include <functional>
#include <optional>

class FrameTimings;

// The performance mode, and the watch on frame times in the first minutes after a start: when
// animations keep missing their frames it asks, once, whether the app should look lighter.
// Notifies through changed() after every change of the mode, the prompt flags or the suggestion.
class QualityModel : public QualityModelInterface
{
    Q_OBJECT
public:
    // Frames count from 15 s to 300 s after the watch began.
    static constexpr qint64 WatchFromUs = 15'000'000;
    static constexpr qint64 WatchUntilUs = 300'000'000;
    static constexpr int WindowFrames = 240;
    static constexpr double SlowShare = 0.35;
    static constexpr int SlowWindowsToSuggest = 3;

    // The refresh rate of the first display, none without one.
    using RefreshRate = std::function<std::optional<double>()>;

    QualityModel(Quality mode, bool promptAnswered, Clock &clock = Clock::system(), RefreshRate refreshRate = {},
                 QObject *parent = nullptr);

    Quality mode() const override { return m_mode; }
    // Takes a different mode and starts the slow-frame window afresh; the same mode does nothing.
    void setMode(Quality mode) override;
    bool promptAnswered() const override { return m_promptAnswered; }
    bool suggestLighter() const override { return m_suggestLighter; }
    void answerLighterPrompt(bool yes) override;

    // No stored mode matched at this start, so the machine's own choice was taken.
    bool autoChosen() const { return m_autoChosen; }
    void setAutoChosen(bool autoChosen) { m_autoChosen = autoChosen; }

    // The background's program has finished loading, with or without a program: an automatic
    // choice falls back to lite without one. A stored mode is never changed this way.
    void applyShaderFallback(bool programLoaded);

    // Starts the watch now and listens to the window's frame reports.
    void attachFrameWatcher(FrameTimings *timings);
    void onFrameTimings(const FrameTimingBatch &batch);

    // A frame slower than this many microseconds is slow, on a display of the given rate.
    static qint64 slowThresholdUs(std::optional<double> refreshHz);

    int slowWindowsInARow() const { return m_slowWindowsInARow; }
    qsizetype framesInWindow() const { return m_window.size(); }

private:
    qint64 nowUs() const { return m_clock.nowMs() * 1000; }

    Clock &m_clock;
    RefreshRate m_refreshRate;
    Quality m_mode;
    bool m_promptAnswered;
    bool m_suggestLighter = false;
    bool m_autoChosen = false;
    QList<bool> m_window; // one entry per measured frame: slow or not
    qint64 m_watchStartUs;
    int m_slowWindowsInARow = 0;
};
