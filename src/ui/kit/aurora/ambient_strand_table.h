#pragma once

#include <array>

// The six colour fields of the plain background drawing, drawn once from a fixed seed so every
// start shows the same picture.
class AmbientStrandTable
{
public:
    struct Strand {
        double x0;
        double y0;
        double size;
        double drift; // of the width, per second
        double phase;
    };

    static const std::array<Strand, 6> &strands();
};
