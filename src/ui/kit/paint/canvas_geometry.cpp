#include "ui/kit/paint/canvas_geometry.h"

#include <QPainter>
#include <QRectF>

#include <algorithm>
#include <cmath>
#include <numbers>

QPainterPath CanvasGeometry::arc(const QPointF &centre, double radius, double startAngle, double sweepAngle)
{
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    const double toDegrees = 180.0 / std::numbers::pi;
    QPainterPath path;
    path.arcMoveTo(box, -startAngle * toDegrees);
    path.arcTo(box, -startAngle * toDegrees, -sweepAngle * toDegrees);
    return path;
}

QColor CanvasGeometry::white(double opacity)
{
    QColor colour(Qt::white);
    colour.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)));
    return colour;
}

QColor CanvasGeometry::mix(const QColor &from, const QColor &to, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    const auto channel = [t](float a, float b) { return a + (b - a) * float(t); };
    return QColor::fromRgbF(channel(from.redF(), to.redF()), channel(from.greenF(), to.greenF()),
                            channel(from.blueF(), to.blueF()), channel(from.alphaF(), to.alphaF()));
}

QColor CanvasGeometry::faded(const QColor &colour, double opacity)
{
    QColor result = colour;
    result.setAlphaF(float(colour.alphaF() * std::clamp(opacity, 0.0, 1.0)));
    return result;
}

void CanvasGeometry::fitGrid(QPainter &painter, const QSizeF &size, double units)
{
    const double side = std::min(size.width(), size.height());
    painter.translate((size.width() - side) / 2, (size.height() - side) / 2);
    painter.scale(side / units, side / units);
}
