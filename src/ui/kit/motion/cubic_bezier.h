#pragma once

#include <QEasingCurve>
#include <QPointF>

// An easing curve given as CSS gives one: cubic-bezier(x1, y1, x2, y2) from (0, 0) to (1, 1).
inline QEasingCurve cubicBezier(double x1, double y1, double x2, double y2)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return curve;
}
