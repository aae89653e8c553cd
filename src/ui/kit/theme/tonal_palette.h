#pragma once

#include <QColor>

// The tones of one hue and chroma, in CIE L*C*h: tone 0 is black, 100 white, and every tone keeps
// the hue, giving up chroma only where sRGB cannot show it.
class TonalPalette
{
public:
    TonalPalette(double hueDegrees, double chroma);
    static TonalPalette fromColour(const QColor &colour);

    double hue() const { return m_hue; }
    double chroma() const { return m_chroma; }
    TonalPalette withChroma(double chroma) const { return TonalPalette(m_hue, chroma); }
    TonalPalette rotated(double degrees) const { return TonalPalette(m_hue + degrees, m_chroma); }

    QColor tone(double lightness) const;

private:
    double m_hue;
    double m_chroma;
};
