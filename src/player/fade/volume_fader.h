#pragma once

#include <QObject>

#include <QCoroTask>

#include <functional>
#include <optional>

class Clock;

// Softens pause and resume: the engine level moves along a smoothstep curve in 16 ms steps. Every
// fade, resume and play takes a new generation; a ramp whose generation is no longer current stops
// between two steps, so a newer fade never fights an older one.
class VolumeFader
{
public:
    static constexpr qint64 StepMs = 16;
    static constexpr qint64 PauseFadeMs = 320;
    static constexpr qint64 ResumeFadeMs = 260;

    // `apply` sets the engine level; `liveTarget` is the level the user wants now, which a ramp
    // without a fixed end follows (a volume change during a fade-in moves its end). `context`
    // owns the fader: a ramp never resumes once it is gone.
    VolumeFader(Clock &clock, QObject *context, std::function<void(double)> apply, std::function<double()> liveTarget);

    // f·f·(3 − 2f) for f in 0..1.
    static double smoothstep(double f);
    // Whole 16 ms steps in `ms`, at least one.
    static int stepCount(qint64 ms);
    // The level after `step` of `steps` on the way from `from` to `to`; the last step is `to`.
    static double levelAt(double from, double to, int step, int steps);

    int generation() const { return m_generation; }
    // Stops any running ramp; returns the generation the next one runs under.
    int nextGeneration() { return ++m_generation; }
    // A ramp of the current generation has steps left.
    bool isRunning() const { return m_runningGeneration && *m_runningGeneration == m_generation; }

    // Moves the level from `from` to `to` (or to the live target when `to` is none) over `ms`.
    // True when every step ran under `generation`.
    QCoro::Task<bool> ramp(qint64 ms, int generation, double from, std::optional<double> to);

private:
    Clock &m_clock;
    QObject *m_context;
    std::function<void(double)> m_apply;
    std::function<double()> m_liveTarget;
    int m_generation = 0;
    std::optional<int> m_runningGeneration;
};
