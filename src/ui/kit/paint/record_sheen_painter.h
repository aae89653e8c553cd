#pragma once

#include "ui/kit/paint/painter_item.h"

// The light sweeping over the record. No inputs; it stands still while the record below it turns.
class RecordSheenPainter : public PainterItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit RecordSheenPainter(QQuickItem *parent = nullptr);

    static void paint(QPainter &painter, const QSizeF &size);

protected:
    void paintContent(QPainter &painter, const QSizeF &size) override { paint(painter, size); }
};
