#include "ui/kit/paint/painter_item.h"

#include <QPainter>

PainterItem::PainterItem(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void PainterItem::paint(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    paintContent(*painter, size());
}

void PainterItem::requestRepaint()
{
    ++m_repaintRequests;
    update();
}
