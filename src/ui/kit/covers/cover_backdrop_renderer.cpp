/*
 * Renders a small cover into a backdrop: crop to the target's shape, saturate, scale up, blur,
 * dim, then finish with a vignette or a fading rim. The order matters, as dimming and finish lie
 * over the blurred picture and stay sharp themselves. A null source gives a fully transparent
 * image of the asked size.
 */
#include "ui/kit/covers/cover_backdrop_renderer.h"

#include "ui/kit/covers/image_filters.h"

#include <QPainter>
#include <QRadialGradient>

#include <algorithm>

QImage CoverBackdropRenderer::render(const QImage &source, const Look &look)
{
    const int w = look.width;
    const int h = look.height;
    QImage result(w, h, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    if (source.isNull() || w <= 0 || h <= 0)
        return result;

    // The source counts as square: its width stands for both sides.
    const double side = source.width();
    // The larger scale fills the target and crops the rest. A 48 pixel source for 192 x 108 gives
    // k = 4 and the strip 48 x 27 starting at y = 10.5.
    const double k = std::max(w / side, h / side);
    const QRectF from((side - w / k) / 2, (side - h / k) / 2, w / k, h / k);
    const double b = look.blurSigma;
    const QImage colourful = ImageFilters::saturated(source, look.saturation);
    {
        QPainter painter(&result);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        // Drawn past the edges by the blur's width, so the blur finds picture there too.
        painter.drawImage(QRectF(-b, -b, w + 2 * b, h + 2 * b), colourful, from);
    }
    // The first painter's scope has closed by now; an image must not be replaced while it is being
    // painted on.
    result = ImageFilters::gaussianBlur(result, b);

    QPainter painter(&result);
    if (look.dim > 0)
        painter.fillRect(QRectF(0, 0, w, h), QColor::fromRgbF(0, 0, 0, float(look.dim)));
    if (look.style == Style::RimFade) {
        QRadialGradient fade(QPointF(w / 2.0, h / 2.0), w / 2.0);
        fade.setColorAt(0, QColor(255, 255, 255, 255));
        fade.setColorAt(0.45, QColor::fromRgbF(1, 1, 1, 0.55f));
        fade.setColorAt(1, QColor(255, 255, 255, 0));
        // Keeps the picture but multiplies it by the gradient's alpha, so the corners beyond the
        // radius become transparent.
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.fillRect(QRectF(0, 0, w, h), fade);
    } else {
        QRadialGradient vignette(QPointF(0.32 * w, 0.45 * h), 0.78 * w);
        vignette.setColorAt(0, QColor(0, 0, 0, 0));
        vignette.setColorAt(1, QColor::fromRgbF(0, 0, 0, 0.5f));
        vignette.setSpread(QGradient::PadSpread);
        painter.fillRect(QRectF(0, 0, w, h), vignette);
    }
    painter.end();
    return result;
}
