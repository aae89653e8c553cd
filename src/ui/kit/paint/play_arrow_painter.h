#pragma once

#include "ui/kit/paint/painter_item.h"

// The rounded play arrow of the play badges, filling its square, in its colour (white unless told).
class PlayArrowPainter : public PainterItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor colour READ colour WRITE setColour NOTIFY colourChanged)

public:
    explicit PlayArrowPainter(QQuickItem *parent = nullptr);

    QColor colour() const { return m_colour; }
    void setColour(const QColor &colour);

    static void paint(QPainter &painter, const QSizeF &size, const QColor &colour = Qt::white);

Q_SIGNALS:
    void colourChanged();

protected:
    void paintContent(QPainter &painter, const QSizeF &size) override { paint(painter, size, m_colour); }

private:
    QColor m_colour = Qt::white;
};
