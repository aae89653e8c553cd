#pragma once

#include "ui/kit/paint/painter_item.h"

// A record seen from above: a near-black disc with faint grooves, a coloured label and the hole.
class VinylGlyphPainter : public PainterItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor labelColour READ labelColour WRITE setLabelColour NOTIFY labelColourChanged)

public:
    explicit VinylGlyphPainter(QQuickItem *parent = nullptr);

    QColor labelColour() const { return m_labelColour; }
    void setLabelColour(const QColor &colour);

    static void paint(QPainter &painter, const QSizeF &size, const QColor &labelColour);

Q_SIGNALS:
    void labelColourChanged();

protected:
    void paintContent(QPainter &painter, const QSizeF &size) override { paint(painter, size, m_labelColour); }

private:
    QColor m_labelColour = QColor(0xE2, 0xAB, 0x56);
};
