/*
 * Draws a horizontal track in layers: the pale full line, the gradient up to the value, then the
 * knob while hovered. The thickness t depends on hovering, and every horizontal position is
 * derived from it.
 */
#include "ui/kit/paint/volume_track_painter.h"

#include "ui/kit/paint/canvas_geometry.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

VolumeTrackPainter::VolumeTrackPainter(QQuickItem *parent)
    : PainterItem(parent)
{
}

void VolumeTrackPainter::setValue(double value)
{
    if (setInput(m_value, value))
        Q_EMIT inputsChanged();
}

void VolumeTrackPainter::setHovered(bool hovered)
{
    if (setInput(m_hovered, hovered))
        Q_EMIT inputsChanged();
}

void VolumeTrackPainter::setAccent(const QColor &accent)
{
    if (setInput(m_accent, accent))
        Q_EMIT inputsChanged();
}

void VolumeTrackPainter::paint(QPainter &painter, const QSizeF &size, double value, bool hovered, const QColor &accent)
{
    const double t = hovered ? 7 : 5;
    const double y = size.height() / 2;
    // Round caps add t / 2 beyond each end of a line, so the ends are inset by that much to stay
    // within the item.
    const double start = t / 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(CanvasGeometry::white(0.22), t, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(start, y), QPointF(size.width() - t / 2, y));
    // With width 100 and t = 5, a value of 0.5 gives 50 and a value of 1 gives 97.5, where the
    // pale line ends too.
    const double g = (size.width() - t) * value + t / 2;
    if (value > 0) {
        QLinearGradient fill(QPointF(start, y), QPointF(std::max(start + 1, g), y));
        fill.setColorAt(0, Qt::white);
        fill.setColorAt(1, accent);
        painter.setPen(QPen(QBrush(fill), t, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(start, y), QPointF(std::max(start + 0.01, g), y));
    }
    if (hovered) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawEllipse(QPointF(g, y), 8, 8);
    }
    painter.restore();
}
