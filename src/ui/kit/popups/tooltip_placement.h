#pragma once

#include <QObject>
#include <QRectF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

// Where a tooltip's bubble goes: centred above its child with the arrow pointing down at it, or,
// when it would leave the window at the top, below the child with the arrow pointing up. A bubble
// that would leave the window at a side is pushed back in, its arrow still pointing at the child.
class TooltipPlacement
{
    Q_GADGET
    QML_VALUE_TYPE(tooltipPlacement)

    Q_PROPERTY(double x MEMBER x CONSTANT)
    Q_PROPERTY(double y MEMBER y CONSTANT)
    Q_PROPERTY(bool below MEMBER below CONSTANT)
    Q_PROPERTY(double arrowX MEMBER arrowX CONSTANT)

public:
    // Between the arrow's tip and the child.
    static constexpr double Gap = 8;
    // The arrow, part of the bubble's size, and the corners it keeps clear of.
    static constexpr double ArrowWidth = 10;
    static constexpr double ArrowHeight = 5;
    static constexpr double CornerRadius = 9;

    // `child` in the coordinates of the layer the bubble shows in, whose size is `bounds`;
    // `bubble` is the size of the bubble with its arrow.
    static TooltipPlacement place(const QRectF &child, const QSizeF &bubble, const QSizeF &bounds);

    // The bubble's top-left corner, in the layer's coordinates.
    double x = 0;
    double y = 0;
    // Below the child, the arrow on top pointing up.
    bool below = false;
    // The arrow's centre, from the bubble's left edge.
    double arrowX = 0;
};
