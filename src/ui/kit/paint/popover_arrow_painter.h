#pragma once

#include "ui/kit/paint/painter_item.h"

// The downward pointer under the sleep-timer panel, in the card's cream with a hairline edge on its slanted sides. No inputs.
class PopoverArrowPainter : public PainterItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit PopoverArrowPainter(QQuickItem *parent = nullptr);

    static void paint(QPainter &painter, const QSizeF &size);

protected:
    void paintContent(QPainter &painter, const QSizeF &size) override { paint(painter, size); }
};
