#pragma once

#include "ui/kit/paint/painter_item.h"

// The logo art: a rounded cream square with two soft discs, a white wave and two crescents. Fixed
// art: it has no inputs and never repaints on its own.
class LogoPainter : public PainterItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit LogoPainter(QQuickItem *parent = nullptr);

    static void paint(QPainter &painter, const QSizeF &size);

protected:
    void paintContent(QPainter &painter, const QSizeF &size) override { paint(painter, size); }
};
