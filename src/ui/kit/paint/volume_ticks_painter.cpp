/*
 * Draws a row of vertical ticks standing on a common line near the bottom, each coloured by how
 * far the value has passed it. Input changes share one signal, and paint works from its arguments
 * alone.
 */
#include "ui/kit/paint/volume_ticks_painter.h"

#include "ui/kit/paint/canvas_geometry.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

VolumeTicksPainter::VolumeTicksPainter(QQuickItem *parent)
    : PainterItem(parent)
{
}

void VolumeTicksPainter::setValue(double value)
{
    if (setInput(m_value, value))
        Q_EMIT inputsChanged();
}

void VolumeTicksPainter::setLevelColour(const QColor &colour)
{
    // Compared and stored here without setInput, unlike the other inputs, so that a change of
    // colour is announced but asks for no repaint.
    if (m_levelColour == colour)
        return;
    m_levelColour = colour;
    Q_EMIT inputsChanged();
}

void VolumeTicksPainter::setHovered(bool hovered)
{
    if (setInput(m_hovered, hovered))
        Q_EMIT inputsChanged();
}

double VolumeTicksPainter::tickFill(double value, int tick)
{
    // At value 0.55 the product is 6.6: ticks 0 to 5 are full, tick 6 is 0.6 filled and the rest
    // are empty.
    return std::clamp(TickCount * value - tick, 0.0, 1.0);
}

void VolumeTicksPainter::paint(QPainter &painter, const QSizeF &size, double value, const QColor &levelColour,
                               bool hovered)
{
    const QColor base(0xE9, 0xE1, 0xD5);
    const double bottom = size.height() - 3;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (int j = 0; j < TickCount; ++j) {
        const double x = size.width() / (TickCount - 1) * j;
        // Heights rise from 4 to 17 px, a little slower at first than a straight line would.
        const double height = (13 * std::pow(j / double(TickCount - 1), 1.15) + 4) * (hovered ? 1.18 : 1.0);
        painter.setPen(QPen(CanvasGeometry::mix(base, levelColour, tickFill(value, j)), hovered ? 4.5 : 3.6,
                            Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(x, bottom), QPointF(x, bottom - height));
    }
    painter.restore();
}
