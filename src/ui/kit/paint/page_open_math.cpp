#include "ui/kit/paint/page_open_math.h"

#include "ui/kit/motion/cubic_bezier.h"

#include <QEasingCurve>

#include <algorithm>
#include <cmath>

double PageOpenMath::sceneEase(double x)
{
    static const QEasingCurve curve = cubicBezier(0.32, 0.72, 0.0, 1.0);
    return curve.valueForProgress(clamp01(x));
}

double PageOpenMath::inkEase(double x)
{
    static const QEasingCurve curve = cubicBezier(0.45, 0.0, 0.2, 1.0);
    return curve.valueForProgress(clamp01(x));
}

double PageOpenMath::liftEase(double x)
{
    static const QEasingCurve curve = cubicBezier(0.645, 0.045, 0.355, 1.0);
    return curve.valueForProgress(clamp01(x));
}

double PageOpenMath::hash(int n)
{
    const double x = std::sin(127.1 * n) * 43758.5453;
    return x - std::floor(x);
}

QColor PageOpenMath::mix(const QColor &a, const QColor &b, double t)
{
    const auto channel = [t](double from, double to) { return from + (to - from) * t; };
    return QColor::fromRgbF(float(channel(a.redF(), b.redF())), float(channel(a.greenF(), b.greenF())),
                            float(channel(a.blueF(), b.blueF())), float(channel(a.alphaF(), b.alphaF())));
}

double PageOpenMath::farthestCorner(const QPointF &point, const QSizeF &size)
{
    const double dx = std::max(point.x(), size.width() - point.x());
    const double dy = std::max(point.y(), size.height() - point.y());
    return std::hypot(dx, dy);
}
