#include "ui/kit/paint/record_sheen_painter.h"

#include <QConicalGradient>
#include <QPainter>

#include <utility>

RecordSheenPainter::RecordSheenPainter(QQuickItem *parent)
    : PainterItem(parent)
{
}

void RecordSheenPainter::paint(QPainter &painter, const QSizeF &size)
{
    const QPointF centre(size.width() / 2, size.height() / 2);
    const double r = size.width() / 2;
    if (r <= 0)
        return;
    // Stops run clockwise from the x axis; a conical gradient runs the other way round.
    const std::pair<double, QRgb> stops[] = {{0.0, 0x00000000}, {0.12, 0x22FFFFFF}, {0.24, 0x00000000},
                                            {0.5, 0x00000000}, {0.62, 0x18FFFFFF}, {0.74, 0x00000000}};
    QConicalGradient sweep(centre, 0);
    sweep.setColorAt(0.0, QColor::fromRgba(0x00000000));
    for (const auto &[at, colour] : stops)
        sweep.setColorAt(at == 0.0 ? 1.0 : 1.0 - at, QColor::fromRgba(colour));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(sweep);
    painter.drawEllipse(centre, r, r);
    painter.restore();
}
