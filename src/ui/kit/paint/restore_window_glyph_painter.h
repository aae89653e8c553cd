#pragma once

#include "ui/kit/paint/painter_item.h"

// The two-windows glyph of the button that leaves fullscreen, drawn on a fixed 14 x 14 grid.
class RestoreWindowGlyphPainter : public PainterItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor colour READ colour WRITE setColour NOTIFY colourChanged)

public:
    explicit RestoreWindowGlyphPainter(QQuickItem *parent = nullptr);

    QColor colour() const { return m_colour; }
    void setColour(const QColor &colour);

    static void paint(QPainter &painter, const QColor &colour);

Q_SIGNALS:
    void colourChanged();

protected:
    void paintContent(QPainter &painter, const QSizeF &) override { paint(painter, m_colour); }

private:
    QColor m_colour = QColor(0x29, 0x28, 0x22);
};
