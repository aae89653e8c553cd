#include "ui/kit/paint/record_body_painter.h"

#include "ui/kit/paint/canvas_geometry.h"

#include <QPainter>

RecordBodyPainter::RecordBodyPainter(QQuickItem *parent)
    : PainterItem(parent)
{
}

void RecordBodyPainter::paint(QPainter &painter, const QSizeF &size)
{
    const QPointF centre(size.width() / 2, size.height() / 2);
    const double r = size.width() / 2;
    if (r <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x12, 0x10, 0x16));
    painter.drawEllipse(centre, r, r);

    painter.setBrush(Qt::NoBrush);
    for (int j = 0; j < 26; ++j) {
        const double groove = (0.22 + 0.76 * j / 26.0) * r;
        painter.setPen(QPen(CanvasGeometry::white(j % 2 == 0 ? 0.05 : 0.025), 1));
        painter.drawEllipse(centre, groove, groove);
    }
    painter.setPen(QPen(CanvasGeometry::white(0.035), 0.05 * r));
    painter.drawPath(CanvasGeometry::arc(centre, 0.66 * r, 0.3, 1.2));
    painter.setPen(QPen(CanvasGeometry::white(0.08), 2));
    painter.drawEllipse(centre, r - 1, r - 1);
    painter.restore();
}
