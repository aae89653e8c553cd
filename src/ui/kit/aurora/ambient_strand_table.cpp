#include "ui/kit/aurora/ambient_strand_table.h"

#include <numbers>
#include <random>

const std::array<AmbientStrandTable::Strand, 6> &AmbientStrandTable::strands()
{
    static const std::array<Strand, 6> table = [] {
        // mt19937_64 is specified to the bit, so the table is the same everywhere.
        std::mt19937_64 generator(7);
        const auto uniform = [&generator] { return double(generator() >> 11) * 0x1.0p-53; };
        std::array<Strand, 6> strands{};
        for (Strand &strand : strands) {
            strand.x0 = uniform();
            strand.y0 = uniform() * 1.05 - 0.05;
            strand.size = uniform() * 0.22 + 0.3;
            strand.drift = (uniform() - 0.5) * 0.01;
            strand.phase = uniform() * 2 * std::numbers::pi;
        }
        return strands;
    }();
    return table;
}
