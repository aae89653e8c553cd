#include "ui/kit/paint/music_note_painter.h"

#include <QPainter>
#include <QPainterPath>

MusicNotePainter::MusicNotePainter(QQuickItem *parent)
    : PainterItem(parent)
{
}

void MusicNotePainter::setColour(const QColor &colour)
{
    if (setInput(m_colour, colour))
        Q_EMIT colourChanged();
}

void MusicNotePainter::paint(QPainter &painter, const QSizeF &size, const QColor &colour)
{
    const double s = std::min(size.width(), size.height());
    if (!(s > 0))
        return;
    painter.save();
    painter.translate((size.width() - s) / 2, (size.height() - s) / 2);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    QPainterPath note;
    note.setFillRule(Qt::WindingFill);
    // Head, tilted a little, at the foot of the stem.
    QTransform tilt;
    tilt.translate(0.36 * s, 0.76 * s);
    tilt.rotate(-20);
    QPainterPath head;
    head.addEllipse(QPointF(0, 0), 0.2 * s, 0.15 * s);
    note.addPath(tilt.map(head));
    // Stem with rounded ends.
    note.addRoundedRect(QRectF(0.5 * s, 0.1 * s, 0.09 * s, 0.68 * s), 0.045 * s, 0.045 * s);
    // Flag: a soft curve off the top of the stem.
    QPainterPath flag;
    flag.moveTo(0.5 * s, 0.1 * s);
    flag.cubicTo(0.62 * s, 0.1 * s, 0.86 * s, 0.2 * s, 0.82 * s, 0.44 * s);
    flag.cubicTo(0.78 * s, 0.34 * s, 0.7 * s, 0.3 * s, 0.58 * s, 0.3 * s);
    flag.closeSubpath();
    note.addPath(flag);
    painter.drawPath(note);
    painter.restore();
}
