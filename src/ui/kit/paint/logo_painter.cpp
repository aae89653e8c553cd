#include "ui/kit/paint/logo_painter.h"

#include <QPainter>
#include <QPainterPath>

LogoPainter::LogoPainter(QQuickItem *parent)
    : PainterItem(parent)
{
}

void LogoPainter::paint(QPainter &painter, const QSizeF &size)
{
    // Drawn on a 150 x 150 grid, scaled to the width.
    const double scale = size.width() / 150.0;
    if (scale <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.scale(scale, scale);

    QPainterPath square;
    square.addRoundedRect(QRectF(0, 0, 150, 150), 34, 34);
    painter.save();
    painter.setClipPath(square);
    painter.fillPath(square, QColor(0xFB, 0xF7, 0xF1));

    painter.setPen(Qt::NoPen);
    painter.setOpacity(0.85);
    painter.setBrush(QColor(0xFA, 0xCC, 0xD6));
    painter.drawEllipse(QPointF(25, 30), 60, 60);
    painter.setBrush(QColor(0xDB, 0xD3, 0xF6));
    painter.drawEllipse(QPointF(135, 125), 60, 60);
    painter.setOpacity(1.0);

    QPainterPath wave(QPointF(-10, 122));
    wave.cubicTo(QPointF(40, 96), QPointF(90, 136), QPointF(160, 100));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 255, 255, 204), 3));
    painter.drawPath(wave);
    painter.restore();

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0xEA, 0xDF, 0xD0), 1));
    painter.drawRoundedRect(QRectF(0.5, 0.5, 149, 149), 33.5, 33.5);

    const auto crescent = [&](QPointF outer, QPointF cut, const QColor &colour) {
        QPainterPath disc;
        disc.addEllipse(outer, 26, 26);
        QPainterPath bite;
        bite.addEllipse(cut, 23, 23);
        painter.fillPath(disc.subtracted(bite), colour);
    };
    crescent(QPointF(70, 52), QPointF(83, 47), QColor(0xE8, 0x89, 0x6F));
    crescent(QPointF(80, 98), QPointF(67, 103), QColor(0xE2, 0xAB, 0x56));
    painter.restore();
}
