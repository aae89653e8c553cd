#pragma once

#include "ui/kit/paint/painter_item.h"

// The white rounded play arrow of the play badge, filling its square. No inputs.
class PlayArrowPainter : public PainterItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit PlayArrowPainter(QQuickItem *parent = nullptr);

    static void paint(QPainter &painter, const QSizeF &size);

protected:
    void paintContent(QPainter &painter, const QSizeF &size) override { paint(painter, size); }
};
