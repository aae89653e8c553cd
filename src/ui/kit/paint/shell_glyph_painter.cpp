#include "ui/kit/paint/shell_glyph_painter.h"

#include "ui/kit/paint/canvas_geometry.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// A ring with a diamond needle from south-west to north-east.
void compass(QPainter &painter, const QColor &colour)
{
    painter.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(12, 12), 9, 9);
    QPainterPath needle(QPointF(16, 8));
    needle.lineTo(13.6, 13.6);
    needle.lineTo(8, 16);
    needle.lineTo(10.4, 10.4);
    needle.closeSubpath();
    painter.setPen(QPen(colour, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(colour);
    painter.drawPath(needle);
}

// A filled flame with a smaller flame cut out of its foot.
void flame(QPainter &painter, const QColor &colour)
{
    QPainterPath outer(QPointF(12, 22));
    outer.cubicTo(8, 22, 5, 19.2, 5, 15.2);
    outer.cubicTo(5, 11.6, 7.4, 9.4, 8.9, 7.2);
    outer.cubicTo(9.6, 8.8, 10.6, 9.8, 11.6, 10.2);
    outer.cubicTo(11.4, 7, 12.6, 4.2, 14.6, 2.5);
    outer.cubicTo(15.2, 5.6, 19, 8.6, 19, 14.6);
    outer.cubicTo(19, 19, 15.8, 22, 12, 22);
    outer.closeSubpath();
    QPainterPath inner(QPointF(12, 20));
    inner.cubicTo(10.2, 20, 9, 18.8, 9, 17.2);
    inner.cubicTo(9, 15.6, 10.2, 14.6, 11.2, 13.4);
    inner.cubicTo(11.6, 14.6, 12.4, 15.2, 13.2, 15.4);
    inner.cubicTo(13.6, 14.6, 13.8, 13.8, 13.8, 13);
    inner.cubicTo(14.6, 14, 15, 15.4, 15, 16.8);
    inner.cubicTo(15, 18.6, 13.6, 20, 12, 20);
    inner.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPath(outer.subtracted(inner));
}

// An open eye, struck through.
void eyeOff(QPainter &painter, const QColor &colour)
{
    QPainterPath eye(QPointF(2.5, 12));
    eye.cubicTo(5, 7.5, 8.3, 5.5, 12, 5.5);
    eye.cubicTo(15.7, 5.5, 19, 7.5, 21.5, 12);
    eye.cubicTo(19, 16.5, 15.7, 18.5, 12, 18.5);
    eye.cubicTo(8.3, 18.5, 5, 16.5, 2.5, 12);
    eye.closeSubpath();
    eye.addEllipse(QPointF(12, 12), 3, 3);
    painter.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(eye);
    painter.drawLine(QPointF(4, 3.5), QPointF(20, 20.5));
}

} // namespace

ShellGlyphPainter::ShellGlyphPainter(QQuickItem *parent)
    : PainterItem(parent)
{
}

void ShellGlyphPainter::setGlyph(const QString &glyph)
{
    if (setInput(m_glyph, glyph))
        Q_EMIT inputsChanged();
}

void ShellGlyphPainter::setColour(const QColor &colour)
{
    if (setInput(m_colour, colour))
        Q_EMIT inputsChanged();
}

void ShellGlyphPainter::paint(QPainter &painter, const QSizeF &size, const QString &glyph, const QColor &colour)
{
    if (size.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    CanvasGeometry::fitGrid(painter, size, 24);
    if (glyph == QLatin1String("compass"))
        compass(painter, colour);
    else if (glyph == QLatin1String("flame"))
        flame(painter, colour);
    else if (glyph == QLatin1String("eye-off"))
        eyeOff(painter, colour);
    painter.restore();
}
