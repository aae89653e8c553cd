#pragma once

#include <QColor>
#include <QPointF>
#include <QSizeF>

#include <optional>

// The small formulas the page-opening scenes share: their easing curves, a repeatable pseudo-random
// value per index, colour blending and the reach of a point to the canvas's corners.
class PageOpenMath
{
public:
    static double clamp01(double x) { return x < 0 ? 0 : (x > 1 ? 1 : x); }
    // The scenes' ease: cubic Bézier (0.32, 0.72), (0, 1) on clamp01(x).
    static double sceneEase(double x);
    // The autograph's ink ease: (0.45, 0), (0.2, 1).
    static double inkEase(double x);
    // The autograph's lift ease: (0.645, 0.045), (0.355, 1).
    static double liftEase(double x);
    // fract(sin(127.1 n) * 43758.5453): the same value for the same index on every frame.
    static double hash(int n);
    // Every channel of a moved toward b by t, opacity included.
    static QColor mix(const QColor &a, const QColor &b, double t);
    // The largest distance from the point to a corner of the canvas.
    static double farthestCorner(const QPointF &point, const QSizeF &size);
    static QPointF centre(const QSizeF &size) { return QPointF(size.width() / 2, size.height() / 2); }
    static QPointF originOr(const std::optional<QPointF> &origin, const QSizeF &size)
    {
        return origin ? *origin : centre(size);
    }
};
