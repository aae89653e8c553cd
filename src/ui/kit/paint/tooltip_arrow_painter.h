#pragma once

#include "ui/kit/paint/painter_item.h"

// The small downward arrow under a tooltip bubble, in the bubble's colour. No inputs.
class TooltipArrowPainter : public PainterItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit TooltipArrowPainter(QQuickItem *parent = nullptr);

    static void paint(QPainter &painter, const QSizeF &size);

protected:
    void paintContent(QPainter &painter, const QSizeF &size) override { paint(painter, size); }
};
