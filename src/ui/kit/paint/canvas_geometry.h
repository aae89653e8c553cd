#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QSizeF>

class QPainter;

// The now-playing painters measure angles in radians, clockwise from the positive x axis on the
// screen's downward y; QPainter counts degrees the other way. These helpers do the turning.
class CanvasGeometry
{
public:
    // An open arc (no centre lines) of the circle round `centre`.
    static QPainterPath arc(const QPointF &centre, double radius, double startAngle, double sweepAngle);
    // White at the given opacity 0..1.
    static QColor white(double opacity);
    // Each channel of `from` moved towards `to` by t (0..1), alpha included.
    static QColor mix(const QColor &from, const QColor &to, double t);
    // `colour` with its alpha multiplied by `opacity`.
    static QColor faded(const QColor &colour, double opacity);
    // Maps a square design grid of `units` on each side onto the middle of `size`, scaled to its
    // shorter side: the icons are drawn on such a grid whatever size they are shown at.
    static void fitGrid(QPainter &painter, const QSizeF &size, double units);
};
