/*
 * Keeps the direction and colour as properties and passes them to the static paint() through
 * paintContent().
 */
#pragma once

#include "ui/kit/paint/painter_item.h"

#include <QColor>
#include <QtQml/qqmlregistration.h>

// A chevron pointing left or right, two round-capped strokes filling its square.
class ChevronPainter : public PainterItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool pointsLeft READ pointsLeft WRITE setPointsLeft NOTIFY inputsChanged)
    Q_PROPERTY(QColor colour READ colour WRITE setColour NOTIFY inputsChanged)

public:
    explicit ChevronPainter(QQuickItem *parent = nullptr);

    bool pointsLeft() const { return m_pointsLeft; }
    void setPointsLeft(bool left);
    QColor colour() const { return m_colour; }
    void setColour(const QColor &colour);

    // Works without an item, for code that has a painter of its own. A width or height of zero or
    // less draws nothing, and the painter's pen, brush and hints are restored afterwards.
    static void paint(QPainter &painter, const QSizeF &size, bool pointsLeft, const QColor &colour);

Q_SIGNALS:
    void inputsChanged();

protected:
    void paintContent(QPainter &painter, const QSizeF &size) override { paint(painter, size, m_pointsLeft, m_colour); }

private:
    bool m_pointsLeft = false;
    QColor m_colour = QColor(0x29, 0x28, 0x22);
};
