#pragma once

#include "ui/kit/paint/painter_item.h"

// The vinyl record's body: a dark disc with faint grooves, a highlight and a rim. No inputs; it turns as a layer.
class RecordBodyPainter : public PainterItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit RecordBodyPainter(QQuickItem *parent = nullptr);

    static void paint(QPainter &painter, const QSizeF &size);

protected:
    void paintContent(QPainter &painter, const QSizeF &size) override { paint(painter, size); }
};
