/*
 * The setters signal only when setInput() reports a change, and the static paint() draws from its
 * arguments alone. Its coordinates are fractions of the shorter side, measured from the top left
 * corner.
 */
#include "ui/browse/chevron_painter.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

ChevronPainter::ChevronPainter(QQuickItem *parent)
    : PainterItem(parent)
{
}

void ChevronPainter::setPointsLeft(bool left)
{
    if (setInput(m_pointsLeft, left))
        Q_EMIT inputsChanged();
}

void ChevronPainter::setColour(const QColor &colour)
{
    if (setInput(m_colour, colour))
        Q_EMIT inputsChanged();
}

void ChevronPainter::paint(QPainter &painter, const QSizeF &size, bool pointsLeft, const QColor &colour)
{
    const double side = std::min(size.width(), size.height());
    if (side <= 0)
        return;
    // The arms reach a quarter of the side either way of the point's line.
    const double tipX = pointsLeft ? side * 0.36 : side * 0.64;
    const double baseX = pointsLeft ? side * 0.62 : side * 0.38;
    QPainterPath path;
    // Pointing right at side 100, the line runs from (38, 24) through the tip (64, 50) to (38,
    // 76).
    path.moveTo(baseX, side * 0.24);
    path.lineTo(tipX, side * 0.5);
    path.lineTo(baseX, side * 0.76);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Small chevrons keep a pen of 1: side 8 would give 0.88, while side 20 gives 2.2.
    QPen pen(colour, std::max(1.0, side * 0.11));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.restore();
}
