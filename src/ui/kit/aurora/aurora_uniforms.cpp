/*
 * Turns the theme, size, time and glass panels into the flat run of floats the aurora shader
 * reads, then groups them into vectors. compute() fills a zeroed array by fixed slot numbers,
 * placing the blobs from blobTable(), and packed() regroups it without regard to meaning. The slot
 * numbers here and the shader's layout must change together.
 */
#include "ui/kit/aurora/aurora_uniforms.h"

#include "ui/kit/theme/app_theme.h"

#include <algorithm>
#include <cmath>

const std::array<AuroraUniforms::BlobRow, 6> &AuroraUniforms::blobTable()
{
    static const std::array<BlobRow, 6> table{{
        {0.73, 0.13, 0.44, -0.0031, 0.6, 0.85},
        {0.19, 0.42, 0.37, 0.0042, 2.1, 0.85},
        {0.52, 0.86, 0.48, -0.0024, 4.0, 0.85},
        {0.91, 0.62, 0.33, 0.0036, 1.3, 0.85},
        {0.34, 0.05, 0.40, 0.0028, 5.2, 0.85},
        {0.62, 0.98, 0.36, -0.004, 3.3, 0.45},
    }};
    return table;
}

QColor AuroraUniforms::towardBlack(const QColor &colour, double amount)
{
    const double keep = 1.0 - amount;
    return QColor::fromRgbF(float(colour.redF() * keep), float(colour.greenF() * keep), float(colour.blueF() * keep),
                            colour.alphaF());
}

double AuroraUniforms::wrapped(double x)
{
    // fmod keeps the sign of x, so -0.2 stays -0.2 and is lifted to 0.8.
    const double r = std::fmod(x, 1.0);
    return r < 0 ? r + 1.0 : r;
}

AuroraUniforms::Values AuroraUniforms::compute(const AppTheme &theme, const QSizeF &size, double t, double intensity,
                                               const QList<GlassRect> &glass)
{
    // Zeroed first, so the slots of absent glass panels hold 0 and not leftovers.
    Values v{};
    const double w = size.width();
    const double h = size.height();
    const QList<QColor> palette = theme.palette();
    const QColor base = theme.baseColour();
    const QColor deep = palette.isEmpty() ? base : towardBlack(palette.first(), 0.22);
    const QColor fill = palette.isEmpty() ? base : towardBlack(palette.first(), 0.14);

    const auto putColour = [&v](int at, const QColor &colour) {
        v[at] = float(colour.redF());
        v[at + 1] = float(colour.greenF());
        v[at + 2] = float(colour.blueF());
    };
    v[0] = float(w);
    v[1] = float(h);
    v[2] = float(t);
    v[3] = float(intensity);
    v[4] = theme.ribbons() && !palette.isEmpty() ? 1.0f : 0.0f;
    v[5] = 0.0f;
    putColour(6, base);
    putColour(9, deep);
    // Six colours are always written: with a palette of three, slots 12-20 take them and 21-29
    // take the darkened first colour.
    for (int j = 0; j < 6; ++j)
        putColour(12 + 3 * j, j < palette.size() ? palette.at(j) : fill);

    const double radiusBase = std::max(w, h) * 0.62;
    for (int j = 0; j < 6; ++j) {
        const BlobRow &row = blobTable()[j];
        const int at = 30 + 4 * j;
        // The first row at t = 300 gives 0.73 - 0.93 = -0.2, wrapped to 0.8 of the width: a blob
        // leaving on the left comes back on the right.
        v[at] = float(wrapped(row.x0 + row.drift * t) * w);
        v[at + 1] = float((row.y0 + 0.025 * std::sin(row.phase + 0.18 * t)) * h);
        v[at + 2] = float(radiusBase * row.size);
        // The last blob shows with any palette at all, the others only with a colour of their own.
        // One colour therefore shows blobs 0 and 5, the latter in the fill colour.
        const bool shown = !palette.isEmpty() && (j == 5 || j < palette.size());
        v[at + 3] = shown ? float(row.weight) : 0.0f;
    }

    const int count = int(std::min<qsizetype>(glass.size(), MaxGlassPanels));
    for (int i = 0; i < count; ++i) {
        const QRectF &rect = glass.at(i).rect;
        v[54 + 4 * i] = float(rect.left());
        v[55 + 4 * i] = float(rect.top());
        v[56 + 4 * i] = float(rect.right());
        v[57 + 4 * i] = float(rect.bottom());
        v[70 + i] = float(glass.at(i).radius);
    }
    v[74] = float(count);
    return v;
}

QList<QVector4D> AuroraUniforms::packed(const Values &values)
{
    QList<QVector4D> vectors;
    vectors.reserve(VectorCount);
    for (int i = 0; i < VectorCount; ++i) {
        // 19 vectors have 76 slots for 75 values; index 75 lies past the array and is given as 0.
        const auto at = [&values](int index) { return index < FloatCount ? values[index] : 0.0f; };
        vectors << QVector4D(at(4 * i), at(4 * i + 1), at(4 * i + 2), at(4 * i + 3));
    }
    return vectors;
}
