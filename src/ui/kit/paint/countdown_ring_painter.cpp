#include "ui/kit/paint/countdown_ring_painter.h"

#include "ui/kit/paint/canvas_geometry.h"

#include <QPainter>

#include <algorithm>
#include <numbers>

CountdownRingPainter::CountdownRingPainter(QQuickItem *parent)
    : PainterItem(parent)
{
}

void CountdownRingPainter::setProgress(double progress)
{
    if (setInput(m_progress, progress))
        Q_EMIT inputsChanged();
}

void CountdownRingPainter::setAccent(const QColor &accent)
{
    if (setInput(m_accent, accent))
        Q_EMIT inputsChanged();
}

void CountdownRingPainter::paint(QPainter &painter, const QSizeF &size, double progress, const QColor &accent)
{
    const QPointF centre(size.width() / 2, size.height() / 2);
    const double radius = std::min(size.width(), size.height()) / 2 - 1.5;
    if (radius <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(CanvasGeometry::white(0.18), 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawEllipse(centre, radius, radius);
    if (progress > 0) {
        painter.setPen(QPen(accent, 3, Qt::SolidLine, Qt::RoundCap));
        painter.drawPath(CanvasGeometry::arc(centre, radius, -std::numbers::pi / 2, progress * 2 * std::numbers::pi));
    }
    painter.restore();
}
