#include "ui/kit/paint/restore_window_glyph_painter.h"

#include <QPainter>
#include <QPainterPath>

RestoreWindowGlyphPainter::RestoreWindowGlyphPainter(QQuickItem *parent)
    : PainterItem(parent)
{
    setImplicitSize(14, 14);
}

void RestoreWindowGlyphPainter::setColour(const QColor &colour)
{
    // No colour given means the button's usual dark text colour.
    if (setInput(m_colour, colour.isValid() ? colour : QColor(0x29, 0x28, 0x22)))
        Q_EMIT colourChanged();
}

void RestoreWindowGlyphPainter::paint(QPainter &painter, const QColor &colour)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colour, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The front window.
    painter.drawRoundedRect(QRectF(QPointF(1.5, 4.5), QPointF(10.5, 13)), 2, 2);
    // The back window's top and right edges, bending outward at the corner.
    QPainterPath back(QPointF(4.5, 1.5));
    back.lineTo(11, 1.5);
    back.arcTo(QRectF(9, 1.5, 4, 4), 90, -90);
    back.lineTo(13, 10);
    painter.drawPath(back);
    painter.restore();
}
