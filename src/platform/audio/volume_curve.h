#pragma once

#include <algorithm>

// The one mapping from the level the user chose (0..1) to the amplitude an engine sends to the
// sound server. Every engine uses it, so a slider position sounds the same on every output. The
// curve is square: hearing is closer to logarithmic than to linear, and a square keeps the lower
// half of the slider useful.
class VolumeCurve
{
public:
    static constexpr double amplitude(double level)
    {
        const double clamped = std::clamp(level, 0.0, 1.0);
        return clamped * clamped;
    }
};
