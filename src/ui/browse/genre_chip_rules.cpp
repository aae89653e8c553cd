/*
 * Works out chip spans from a fixed width list, and the pill's edges during a slide from two
 * easing curves. A span is a QPointF holding the left edge in x and the right edge in y. Chips lie
 * side by side without gaps, so the last right edge equals rowWidth().
 */
#include "ui/browse/genre_chip_rules.h"

#include <QEasingCurve>

#include <algorithm>

namespace {

QEasingCurve bezier(QPointF first, QPointF second)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(first, second, QPointF(1, 1));
    return curve;
}

} // namespace

const QList<double> &GenreChipRules::chipWidths()
{
    static const QList<double> widths{86, 102, 86, 62, 66, 66};
    return widths;
}

double GenreChipRules::rowWidth()
{
    double sum = 0;
    for (double width : chipWidths())
        sum += width;
    return sum;
}

QVariantList GenreChipRules::widthList() const
{
    QVariantList list;
    for (double width : chipWidths())
        list << width;
    return list;
}

QPointF GenreChipRules::spanOf(int tab)
{
    // Tabs out of range fall on the nearest end. Tab 2 starts at 86 + 102 = 188 and ends at 274.
    const int clamped = std::clamp(tab, 0, int(chipWidths().size()) - 1);
    double left = 0;
    for (int i = 0; i < clamped; ++i)
        left += chipWidths().at(i);
    return QPointF(left, left + chipWidths().at(clamped));
}

QPointF GenreChipRules::pillSpanAt(QPointF from, QPointF to, double t)
{
    static const QEasingCurve overshoot = bezier(QPointF(0.175, 0.885), QPointF(0.32, 1.275));
    static const QEasingCurve easeOut = bezier(QPointF(0.215, 0.61), QPointF(0.355, 1.0));
    const double total = rowWidth();
    const double at = std::clamp(t, 0.0, 1.0);
    const bool movingRight = to.x() >= from.x();
    const double lead = overshoot.valueForProgress(at);
    // Dividing by 0.88 lets the late edge still arrive at t = 1; at t = 0.56 it is halfway through
    // its time.
    const double trail = at <= 0.12 ? 0.0 : easeOut.valueForProgress((at - 0.12) / 0.88);
    double left = from.x() + (to.x() - from.x()) * (movingRight ? trail : lead);
    double right = from.y() + (to.y() - from.y()) * (movingRight ? lead : trail);
    // The overshoot could otherwise carry the leading edge out of the row.
    left = std::clamp(left, 0.0, total);
    right = std::clamp(right, 0.0, total);
    if (right - left < MinimumPill) {
        if (left > 0)
            left = right - MinimumPill;
        else
            right = MinimumPill;
    }
    return QPointF(left, right);
}
