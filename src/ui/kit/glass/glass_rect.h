#pragma once

#include <QRectF>

// A glass panel's rounded rectangle, in the primary background's coordinates.
struct GlassRect {
    QRectF rect;
    double radius = 0.0;

    bool operator==(const GlassRect &other) const { return rect == other.rect && radius == other.radius; }
};
