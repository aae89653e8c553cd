#include "ui/kit/paint/popover_arrow_painter.h"

#include <QPainter>
#include <QPainterPath>

PopoverArrowPainter::PopoverArrowPainter(QQuickItem *parent)
    : PainterItem(parent)
{
    setImplicitSize(16, 8);
}

void PopoverArrowPainter::paint(QPainter &painter, const QSizeF &size)
{
    const double w = size.width();
    const double h = size.height();
    QPainterPath triangle(QPointF(0, 0));
    triangle.lineTo(w, 0);
    triangle.lineTo(w / 2, h);
    triangle.closeSubpath();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(triangle, QColor(0xFC, 0xF9, 0xF4));
    // Only the slanted sides: the top edge joins the card above.
    QPainterPath sides(QPointF(0, 0));
    sides.lineTo(w / 2, h);
    sides.lineTo(w, 0);
    painter.setPen(QPen(QColor(0xED, 0xE5, 0xD9), 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(sides);
    painter.restore();
}
