/*
 * Fills a triangle whose base spans the top edge and whose point touches the middle of the bottom
 * edge; the implicit size is 10 by 5, but paint stretches the shape to the size it is given.
 */
#include "ui/kit/paint/tooltip_arrow_painter.h"

#include "ui/kit/theme/app_theme_data.h"

#include <QPainter>
#include <QPainterPath>

TooltipArrowPainter::TooltipArrowPainter(QQuickItem *parent)
    : PainterItem(parent)
{
    setImplicitSize(10, 5);
}

void TooltipArrowPainter::paint(QPainter &painter, const QSizeF &size)
{
    QPainterPath arrow(QPointF(0, 0));
    arrow.lineTo(size.width(), 0);
    arrow.lineTo(size.width() / 2, size.height());
    arrow.closeSubpath();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(arrow, buildAppTheme().tooltipFill);
    painter.restore();
}
