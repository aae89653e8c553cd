#include "ui/kit/paint/line_meter_painter.h"

#include "ui/kit/paint/canvas_geometry.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

LineMeterPainter::LineMeterPainter(QQuickItem *parent)
    : PainterItem(parent)
{
}

void LineMeterPainter::setProgress(double progress)
{
    if (setInput(m_progress, progress))
        Q_EMIT inputsChanged();
}

void LineMeterPainter::setAccent(const QColor &accent)
{
    if (setInput(m_accent, accent))
        Q_EMIT inputsChanged();
}

void LineMeterPainter::paint(QPainter &painter, const QSizeF &size, double progress, const QColor &accent)
{
    const double w = size.width();
    const double h = size.height();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(CanvasGeometry::white(0.12));
    painter.drawRoundedRect(QRectF(0, 0, w, h), w / 2, w / 2);
    const double filled = progress * h;
    if (filled > 0) {
        QLinearGradient fill(QPointF(0, h), QPointF(0, 0));
        fill.setColorAt(0, accent);
        fill.setColorAt(1, Qt::white);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(0, h - filled, w, filled), w / 2, w / 2);
    }
    painter.restore();
}
