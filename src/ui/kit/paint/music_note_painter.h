#pragma once

#include "ui/kit/paint/painter_item.h"

// The rounded music note of a cover placeholder, filling its box.
class MusicNotePainter : public PainterItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor colour READ colour WRITE setColour NOTIFY colourChanged)

public:
    explicit MusicNotePainter(QQuickItem *parent = nullptr);

    QColor colour() const { return m_colour; }
    void setColour(const QColor &colour);

    static void paint(QPainter &painter, const QSizeF &size, const QColor &colour);

Q_SIGNALS:
    void colourChanged();

protected:
    void paintContent(QPainter &painter, const QSizeF &size) override { paint(painter, size, m_colour); }

private:
    QColor m_colour = QColor::fromRgbF(1, 1, 1, 0.9f);
};
