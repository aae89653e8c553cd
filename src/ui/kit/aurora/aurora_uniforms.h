#pragma once

#include "ui/kit/glass/glass_rect.h"

#include <QColor>
#include <QList>
#include <QSizeF>
#include <QVector4D>

#include <array>

class AppTheme;

// The inputs of the aurora program: 75 numbers in a fixed order, handed to the shader packed four
// at a time into the vectors p0..p18 (p18's last slot unused).
//   0 w, 1 h, 2 time, 3 intensity, 4 ribbons, 5 zero, 6-8 base, 9-11 deep, 12-29 six blob colours,
//   30-53 six blobs (centre x, centre y, radius, weight), 54-69 four glass rectangles (left, top,
//   right, bottom), 70-73 their corner radii, 74 the number of glass rectangles.
class AuroraUniforms
{
public:
    static constexpr int FloatCount = 75;
    static constexpr int VectorCount = 19;
    static constexpr int MaxGlassPanels = 4;

    struct BlobRow {
        double x0;
        double y0;
        double size;
        double drift; // of the width, per second
        double phase;
        double weight;
    };
    static const std::array<BlobRow, 6> &blobTable();

    using Values = std::array<float, FloatCount>;

    // `glass` is taken in order, at most the first four.
    static Values compute(const AppTheme &theme, const QSizeF &size, double time, double intensity,
                          const QList<GlassRect> &glass);
    static QList<QVector4D> packed(const Values &values);

    // The colour with red, green and blue scaled by 1 - amount, opacity kept.
    static QColor towardBlack(const QColor &colour, double amount);
    // x in 0..1 from a position that may drift past either edge.
    static double wrapped(double x);
};
