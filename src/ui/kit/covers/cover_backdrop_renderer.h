#pragma once

#include <QImage>

// The blurred, saturated pictures the now-playing overlay lays behind itself, drawn from a tiny
// decode of the cover.
class CoverBackdropRenderer
{
public:
    enum class Style { Vignette, RimFade };

    struct Look {
        int width;
        int height;
        Style style;
        double blurSigma;
        double dim;
        double saturation;
    };

    // The wide backdrop: 192 x 108, darkened toward the edges.
    static Look wide() { return {192, 108, Style::Vignette, 7.0, 0.42, 1.35}; }
    // The square glow: 64 x 64, fading out toward its rim.
    static Look square() { return {64, 64, Style::RimFade, 6.0, 0.0, 1.6}; }

    // A width x height image of the square source's centre, blurred, saturated and finished in
    // the look's style.
    static QImage render(const QImage &source, const Look &look);
};

inline QImage renderCoverBackdrop(const QImage &source, const CoverBackdropRenderer::Look &look)
{
    return CoverBackdropRenderer::render(source, look);
}
