/*
 * Picks a cover's accent by scoring a sample of its pixels, then lifts the winner's brightness
 * until its relative luminance reaches 0.5 or ten steps are done. Images without pixels and nearly
 * grey ones leave early with fixed colours.
 */
#include "ui/kit/covers/cover_accent_colour.h"

#include <algorithm>
#include <cmath>

namespace {

double linearChannel(double c)
{
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double relativeLuminance(double r, double g, double b)
{
    return 0.2126 * linearChannel(r) + 0.7152 * linearChannel(g) + 0.0722 * linearChannel(b);
}

} // namespace

QColor coverAccentColour(const QImage &image)
{
    const QColor fallback = QColor::fromRgba(0xFFE2AB56);
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    if (rgba.isNull() || rgba.sizeInBytes() == 0)
        return fallback;

    QColor best = fallback;
    double bestScore = -1;
    const int w = rgba.width();
    // Every third pixel, counted over the rows as one run of bytes.
    const qsizetype pixelCount = qsizetype(w) * rgba.height();
    for (qsizetype index = 0; index < pixelCount; index += 3) {
        // In a 100 pixel wide image, index 201 is row 2, column 1. Going through the scan line
        // keeps this right whatever the row stride.
        const uchar *p = rgba.constScanLine(int(index / w)) + (index % w) * 4;
        const QColor colour(p[0], p[1], p[2]);
        float hue, saturation, value;
        colour.getHsvF(&hue, &saturation, &value);
        // Dark pixels count a fifth: at saturation 0.8, value 0.9 scores 1.12 but value 0.2 only
        // 0.112.
        const double score = saturation * (value > 0.3 ? 1.0 : 0.2) * (value + 0.5);
        if (score > bestScore) {
            bestScore = score;
            best = colour;
        }
    }
    if (best.hsvSaturationF() < 0.18)
        return QColor::fromRgba(0xFFF2D8A7);

    const QColor bright = QColor::fromHsvF(std::max(0.0f, best.hsvHueF()), std::clamp(best.hsvSaturationF(), 0.4f, 0.8f), 1.0f);
    double r = bright.redF();
    double g = bright.greenF();
    double b = bright.blueF();
    for (int i = 0; i < 10 && relativeLuminance(r, g, b) < 0.5; ++i) {
        // Each step closes 15 % of the gap to white, so 0.2 becomes 0.32 and no channel passes 1.
        r += 0.15 * (1 - r);
        g += 0.15 * (1 - g);
        b += 0.15 * (1 - b);
    }
    return QColor::fromRgbF(float(r), float(g), float(b));
}
