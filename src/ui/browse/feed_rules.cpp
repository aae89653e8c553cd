/*
 * Works out sizes and positions for the feed's layouts by plain arithmetic, with no state but a
 * cached font family. Widths too small for their gaps give 0 instead of a negative size, and a
 * grid or cascade without cells has no extent. The deck functions all measure from the same
 * centre, so position, turn and shown card agree.
 */
#include "ui/browse/feed_rules.h"

#include "ui/kit/theme/app_theme_data.h"

#include <algorithm>
#include <cmath>

FeedRules::FeedRules(QObject *parent)
    : QObject(parent)
{
}

QString FeedRules::fontFamily()
{
    // Building the theme also puts the fallbacks of its font in place.
    static const QString family = buildAppTheme().fontFamily;
    return family;
}

QColor FeedRules::mixTowardBlack(const QColor &colour, double amount)
{
    const double keep = 1.0 - std::clamp(amount, 0.0, 1.0);
    const QColor rgb = colour.toRgb();
    return QColor::fromRgbF(float(rgb.redF() * keep), float(rgb.greenF() * keep), float(rgb.blueF() * keep), rgb.alphaF());
}

QList<double> FeedRules::mosaicColumnWidths(double width)
{
    // Two 16 px gaps come off first: 432 px leaves 400, split into 144, 96 and 160.
    const double free = std::max(0.0, width - 2 * 16);
    return {free * 0.36, free * 0.24, free * 0.40};
}

QVariantList FeedRules::mosaicColumns(double width) const
{
    QVariantList columns;
    for (double column : mosaicColumnWidths(width))
        columns << column;
    return columns;
}

QRectF FeedRules::gridCellRect(int position, double width, int perLine, double cellHeight, double hGap, double vGap)
{
    if (perLine < 1 || position < 0)
        return {};
    const double cellWidth = std::max(0.0, (width - hGap * (perLine - 1)) / perLine);
    const int line = position / perLine;
    const int column = position % perLine;
    return {column * (cellWidth + hGap), line * (cellHeight + vGap), cellWidth, cellHeight};
}

double FeedRules::gridHeightOf(int count, int perLine, double cellHeight, double vGap)
{
    if (count <= 0 || perLine < 1)
        return 0;
    // Rounds up to whole lines: 7 cells at 3 a line give (7 + 2) / 3 = 3 lines, with 2 gaps.
    const int lines = (count + perLine - 1) / perLine;
    return lines * cellHeight + (lines - 1) * vGap;
}

double FeedRules::cascadeColumnWidthOf(double width, int count)
{
    if (count <= 0)
        return 0;
    return std::max(0.0, (width - 14.0 * (count - 1)) / count);
}

QPointF FeedRules::deckCardPosition(int d, int count, double width)
{
    // The last card ends at the right edge: 5 cards over 636 px step by 400 / 4 = 100. Fewer than
    // two cards skip the division by zero.
    const double step = count < 2 ? 0 : std::max(0.0, width - DeckCardSize) / (count - 1);
    const double offCentre = d - deckCentreOf(count);
    return {d * step, offCentre * offCentre * 3.5 + 26};
}

double FeedRules::deckTurnOf(int d, int count, int selected)
{
    if (d == selected)
        return 0;
    // Of 7 cards, card 0 turns by -3 x 3.06 = -9.18 degrees, leaning left.
    return (d - deckCentreOf(count)) * 0.0085 * 360.0;
}

int FeedRules::deckShownOf(int count, int selected)
{
    if (selected >= 0 && selected < count)
        return selected;
    // An even fan takes the left of its two middle cards: 6 cards have centre 2.5, so card 2.
    return count > 0 ? int(std::floor(deckCentreOf(count))) : 0;
}

double FeedRules::rankNumeralWidthOf(int rank)
{
    if (rank < 10)
        return 98;
    if (rank < 100)
        return 158;
    return 224;
}

double FeedRules::shelfTargetOf(double offset, int direction, double visibleWidth, double maxOffset)
{
    const double target = offset + direction * 0.8 * visibleWidth;
    // The inner max keeps the upper bound from falling below 0, which std::clamp requires.
    return std::clamp(target, 0.0, std::max(0.0, maxOffset));
}
