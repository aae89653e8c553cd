#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The genre chips' measures and the slide of their pill: the chips' widths in tab order, each
// tab's span (left and right edge), and the pill's edges during a slide. The edge on the side of
// travel leads with an overshoot, the other follows after 12 % of the time, so the pill stretches
// and then catches up; it is never narrower than 36 px.
class GenreChipRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QVariantList widths READ widthList CONSTANT)
    Q_PROPERTY(double rowWidth READ rowWidth CONSTANT)

public:
    using QObject::QObject;

    static constexpr double RowHeight = 36;
    static constexpr double MinimumPill = 36;
    static const QList<double> &chipWidths();
    static double rowWidth();
    QVariantList widthList() const;

    // (left, right) of tab `tab`.
    Q_INVOKABLE QPointF span(int tab) const { return spanOf(tab); }
    static QPointF spanOf(int tab);
    // The pill's (left, right) at `t` (0..1) of the slide from `from` to `to`.
    Q_INVOKABLE QPointF pillSpan(QPointF from, QPointF to, double t) const { return pillSpanAt(from, to, t); }
    static QPointF pillSpanAt(QPointF from, QPointF to, double t);
};
