/*
 * Paints concentric circles from the largest to the smallest, each covering the middle of the one
 * before, so the order of the calls makes the picture. Every radius is a fraction of half the
 * shorter side, which keeps the disc round and centred in an oblong item.
 */
#include "ui/kit/paint/vinyl_glyph_painter.h"

#include <QPainter>

#include <algorithm>

VinylGlyphPainter::VinylGlyphPainter(QQuickItem *parent)
    : PainterItem(parent)
{
}

void VinylGlyphPainter::setLabelColour(const QColor &colour)
{
    if (setInput(m_labelColour, colour))
        Q_EMIT labelColourChanged();
}

void VinylGlyphPainter::paint(QPainter &painter, const QSizeF &size, const QColor &labelColour)
{
    const double r = std::min(size.width(), size.height()) / 2.0;
    if (r <= 0)
        return;
    const QPointF centre(size.width() / 2.0, size.height() / 2.0);
    const QColor nearBlack(0x17, 0x14, 0x1A);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(nearBlack);
    painter.drawEllipse(centre, r, r);

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 255, 255, qRound(255 * 0.07)), 1));
    // The grooves run from 0.46 to 0.95 of the radius, between the label's edge at 0.36 and the
    // rim.
    for (double groove : {0.46, 0.53, 0.60, 0.67, 0.74, 0.81, 0.88, 0.95})
        painter.drawEllipse(centre, r * groove, r * groove);

    painter.setPen(Qt::NoPen);
    painter.setBrush(labelColour);
    painter.drawEllipse(centre, 0.36 * r, 0.36 * r);
    painter.setBrush(nearBlack);
    painter.drawEllipse(centre, 0.06 * r, 0.06 * r);
    painter.restore();
}
