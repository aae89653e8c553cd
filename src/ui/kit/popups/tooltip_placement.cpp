/*
 * Picks the side first, then x, and derives the arrow last from the x actually used, so it follows
 * the child when the bubble is pushed in.
 */
#include "ui/kit/popups/tooltip_placement.h"

#include <algorithm>

TooltipPlacement TooltipPlacement::place(const QRectF &child, const QSizeF &bubble, const QSizeF &bounds)
{
    TooltipPlacement placement;
    // A child top of 30 and a bubble 26 high give 30 - 8 - 26 = -4, which does not fit above.
    const double above = child.top() - Gap - bubble.height();
    const double under = child.bottom() + Gap;
    // Below only when above does not fit and below has room (or at least more of it).
    const bool fitsBelow = under + bubble.height() <= bounds.height();
    placement.below = above < 0 && (fitsBelow || bounds.height() - child.bottom() > child.top());
    placement.y = placement.below ? under : above;

    const double centre = child.center().x();
    const double room = bounds.width() - bubble.width();
    // A bubble wider than the layer overhangs both sides equally: 300 in 260 gives x = -20. This
    // also keeps the clamp's upper limit from falling below 0.
    placement.x = room < 0 ? room / 2 : std::clamp(centre - bubble.width() / 2, 0.0, room);

    const double edge = CornerRadius + ArrowWidth / 2;
    // The edge is 9 + 5 = 14, so a bubble narrower than 28 has no valid range and gets a centred
    // arrow.
    placement.arrowX = bubble.width() >= 2 * edge ? std::clamp(centre - placement.x, edge, bubble.width() - edge)
                                                  : bubble.width() / 2;
    return placement;
}
