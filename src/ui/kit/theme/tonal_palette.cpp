/*
 * Converts between sRGB and CIE Lab so that one hue can be drawn at any lightness. fromColour goes
 * through XYZ to Lab and keeps just hue and chroma; tone goes back from a given lightness and
 * lowers the chroma when the colour does not fit sRGB.
 */
#include "ui/kit/theme/tonal_palette.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// D65 white point, CIE 1976 L*a*b*.
constexpr double WhiteX = 0.95047;
constexpr double WhiteY = 1.0;
constexpr double WhiteZ = 1.08883;

double toLinear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// A negative channel takes the linear branch, so it stays negative for inGamut to detect and pow
// never sees it.
double fromLinear(double channel)
{
    return channel <= 0.0031308 ? channel * 12.92 : 1.055 * std::pow(channel, 1.0 / 2.4) - 0.055;
}

// A cube root with a straight line near black. The pieces meet at e, about 0.00886, where both
// give 6/29; labFInverse splits at the same point, so the two undo each other.
double labF(double t)
{
    constexpr double e = 216.0 / 24389.0;
    constexpr double k = 24389.0 / 27.0;
    return t > e ? std::cbrt(t) : (k * t + 16.0) / 116.0;
}

double labFInverse(double f)
{
    constexpr double e = 216.0 / 24389.0;
    constexpr double k = 24389.0 / 27.0;
    const double cube = f * f * f;
    return cube > e ? cube : (116.0 * f - 16.0) / k;
}

struct Rgb {
    double r, g, b;
    bool inGamut() const
    {
        // Rounding can put white or black a hair outside 0 to 1; the slack spares such colours the
        // search in tone.
        constexpr double slack = 1e-4;
        return r >= -slack && r <= 1 + slack && g >= -slack && g <= 1 + slack && b >= -slack && b <= 1 + slack;
    }
};

Rgb labToRgb(double lightness, double a, double b)
{
    const double fy = (lightness + 16.0) / 116.0;
    const double x = WhiteX * labFInverse(fy + a / 500.0);
    const double y = WhiteY * labFInverse(fy);
    const double z = WhiteZ * labFInverse(fy - b / 200.0);
    return {fromLinear(3.2404542 * x - 1.5371385 * y - 0.4985314 * z),
            fromLinear(-0.9692660 * x + 1.8760108 * y + 0.0415560 * z),
            fromLinear(0.0556434 * x - 0.2040259 * y + 1.0572252 * z)};
}

} // namespace

// fmod keeps the sign, so adding 360 and reducing again brings negatives up: -30 becomes 330, and
// 370 becomes 10.
TonalPalette::TonalPalette(double hueDegrees, double chroma)
    : m_hue(std::fmod(std::fmod(hueDegrees, 360.0) + 360.0, 360.0))
    , m_chroma(std::max(0.0, chroma))
{
}

// Lightness and alpha are dropped. A grey has a chroma near 0, so its hue carries no meaning.
TonalPalette TonalPalette::fromColour(const QColor &colour)
{
    const double r = toLinear(colour.redF());
    const double g = toLinear(colour.greenF());
    const double b = toLinear(colour.blueF());
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / WhiteX;
    const double y = (0.2126729 * r + 0.7151522 * g + 0.0721750 * b) / WhiteY;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / WhiteZ;
    const double labA = 500.0 * (labF(x) - labF(y));
    const double labB = 200.0 * (labF(y) - labF(z));
    const double hue = std::atan2(labB, labA) * 180.0 / std::numbers::pi;
    return TonalPalette(hue, std::hypot(labA, labB));
}

QColor TonalPalette::tone(double lightness) const
{
    lightness = std::clamp(lightness, 0.0, 100.0);
    const double radians = m_hue * std::numbers::pi / 180.0;
    const auto at = [&](double chroma) {
        return labToRgb(lightness, chroma * std::cos(radians), chroma * std::sin(radians));
    };
    Rgb rgb = at(m_chroma);
    if (!rgb.inGamut()) {
        // Bisect for the largest chroma sRGB can show at this tone; the hue stays.
        double low = 0.0;
        double high = m_chroma;
        // low always fits, as chroma 0 is a grey, and high does not. After 24 halvings a chroma of
        // 84 is narrowed to about 0.000005.
        for (int i = 0; i < 24; ++i) {
            const double mid = (low + high) / 2.0;
            if (at(mid).inGamut())
                low = mid;
            else
                high = mid;
        }
        rgb = at(low);
    }
    // Clamping removes what the slack let through.
    return QColor::fromRgbF(float(std::clamp(rgb.r, 0.0, 1.0)), float(std::clamp(rgb.g, 0.0, 1.0)),
                            float(std::clamp(rgb.b, 0.0, 1.0)));
}
