#include "ui/kit/paint/play_arrow_painter.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

PlayArrowPainter::PlayArrowPainter(QQuickItem *parent)
    : PainterItem(parent)
{
}

void PlayArrowPainter::setColour(const QColor &colour)
{
    if (setInput(m_colour, colour.isValid() ? colour : QColor(Qt::white)))
        Q_EMIT colourChanged();
}

void PlayArrowPainter::paint(QPainter &painter, const QSizeF &size, const QColor &colour)
{
    // The usual play icon on a 24 grid: a triangle pointing right, its corners rounded by a stroke
    // with round joins.
    const double side = std::min(size.width(), size.height());
    if (side <= 0)
        return;
    const double unit = side / 24.0;
    const QPointF origin((size.width() - side) / 2, (size.height() - side) / 2);
    QPainterPath arrow(origin + QPointF(8.5, 6) * unit);
    arrow.lineTo(origin + QPointF(18.5, 12) * unit);
    arrow.lineTo(origin + QPointF(8.5, 18) * unit);
    arrow.closeSubpath();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(colour, 2.4 * unit, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(colour);
    painter.drawPath(arrow);
    painter.restore();
}
