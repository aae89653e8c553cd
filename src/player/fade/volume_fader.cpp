#include "player/fade/volume_fader.h"

#include "core/time/clock.h"

#include <algorithm>
#include <utility>

VolumeFader::VolumeFader(Clock &clock, QObject *context, std::function<void(double)> apply,
                         std::function<double()> liveTarget)
    : m_clock(clock)
    , m_context(context)
    , m_apply(std::move(apply))
    , m_liveTarget(std::move(liveTarget))
{
}

double VolumeFader::smoothstep(double f)
{
    f = std::clamp(f, 0.0, 1.0);
    return f * f * (3.0 - 2.0 * f);
}

int VolumeFader::stepCount(qint64 ms)
{
    return int(std::max<qint64>(1, ms / StepMs));
}

double VolumeFader::levelAt(double from, double to, int step, int steps)
{
    if (step >= steps)
        return to;
    return from + (to - from) * smoothstep(double(step) / double(steps));
}

QCoro::Task<bool> VolumeFader::ramp(qint64 ms, int generation, double from, std::optional<double> to)
{
    const int steps = stepCount(ms);
    m_runningGeneration = generation;
    for (int step = 1; step <= steps; ++step) {
        co_await m_clock.sleep(StepMs, m_context);
        if (generation != m_generation)
            co_return false;
        m_apply(levelAt(from, to ? *to : m_liveTarget(), step, steps));
    }
    m_runningGeneration.reset();
    co_return true;
}
