#pragma once

#include <QColor>
#include <QList>
#include <QVariantList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

// The measures of the feed layouts, worked out here so the layouts only place what they are told
// and the rules can be checked without a window: `FeedRules.gridCell(i, width, 3, 68, 16, 12)`.
class FeedRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The app's font, for every text of the tiles.
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
    Q_PROPERTY(double cascadeHeight READ cascadeHeight CONSTANT)
    Q_PROPERTY(double cascadeStep READ cascadeStep CONSTANT)
    Q_PROPERTY(double deckHeight READ deckHeight CONSTANT)
    Q_PROPERTY(double deckCardSize READ deckCardSize CONSTANT)

public:
    explicit FeedRules(QObject *parent = nullptr);

    static QString fontFamily();

    // The colour mixed `amount` (0..1) of the way toward black, its alpha kept.
    Q_INVOKABLE QColor towardBlack(const QColor &colour, double amount) const { return mixTowardBlack(colour, amount); }
    static QColor mixTowardBlack(const QColor &colour, double amount);

    // The mosaic's three columns over `width`, 16 px apart, in the ratio 36 : 24 : 40.
    Q_INVOKABLE QVariantList mosaicColumns(double width) const;
    static QList<double> mosaicColumnWidths(double width);

    // A wrapping grid of `perLine` cells a line, `hGap` apart and `vGap` between lines: the box of
    // the cell at `position`, and the height of `count` cells.
    Q_INVOKABLE QRectF gridCell(int position, double width, int perLine, double cellHeight, double hGap, double vGap) const
    {
        return gridCellRect(position, width, perLine, cellHeight, hGap, vGap);
    }
    static QRectF gridCellRect(int position, double width, int perLine, double cellHeight, double hGap, double vGap);
    Q_INVOKABLE double gridHeight(int count, int perLine, double cellHeight, double vGap) const
    {
        return gridHeightOf(count, perLine, cellHeight, vGap);
    }
    static double gridHeightOf(int count, int perLine, double cellHeight, double vGap);

    // The cascade row: equal columns 14 px apart; the k-th tile (from 0) stands high when k is
    // even and low when k is odd, keeping 46 px free below or above it.
    static constexpr double CascadeHeight = 410;
    static constexpr double CascadeStep = 46;
    double cascadeHeight() const { return CascadeHeight; }
    double cascadeStep() const { return CascadeStep; }
    Q_INVOKABLE double cascadeColumnWidth(double width, int count) const { return cascadeColumnWidthOf(width, count); }
    static double cascadeColumnWidthOf(double width, int count);
    Q_INVOKABLE double cascadeTileTop(int k) const { return cascadeTileTopOf(k); }
    static double cascadeTileTopOf(int k) { return k % 2 ? CascadeStep : 0; }

    // The card deck: `count` cards of 236 px fanned over `width` in a 298 px box, card d at
    // left d x step and top (d - centre)^2 x 3.5 + 26; the raised card stands upright and rises by
    // a tenth of its height, the others turn by (d - centre) x 0.0085 of a turn.
    static constexpr double DeckCardSize = 236;
    static constexpr double DeckHeight = 298;
    double deckCardSize() const { return DeckCardSize; }
    double deckHeight() const { return DeckHeight; }
    Q_INVOKABLE double deckCentre(int count) const { return deckCentreOf(count); }
    static double deckCentreOf(int count) { return (count - 1) / 2.0; }
    Q_INVOKABLE QPointF deckCard(int d, int count, double width) const { return deckCardPosition(d, count, width); }
    static QPointF deckCardPosition(int d, int count, double width);
    // Degrees, clockwise.
    Q_INVOKABLE double deckTurn(int d, int count, int selected) const { return deckTurnOf(d, count, selected); }
    static double deckTurnOf(int d, int count, int selected);
    Q_INVOKABLE double deckRise(int d, int selected) const { return d == selected ? 0.1 * DeckCardSize : 0; }
    // The card whose song shows under the fan: the raised one, or the middle one before any.
    Q_INVOKABLE int deckShown(int count, int selected) const { return deckShownOf(count, selected); }
    static int deckShownOf(int count, int selected);

    // The width a rank's numeral takes in a rank tile: 98 px below 10, 158 below 100, 224 above.
    Q_INVOKABLE double rankNumeralWidth(int rank) const { return rankNumeralWidthOf(rank); }
    static double rankNumeralWidthOf(int rank);

    // A shelf's arrows: Back once it has scrolled more than 4 px, More while more than 4 px are
    // left; an arrow moves by 0.8 of the visible width, within the list.
    Q_INVOKABLE bool shelfCanBack(double offset) const { return offset > 4; }
    Q_INVOKABLE bool shelfCanMore(double offset, double maxOffset) const { return offset < maxOffset - 4; }
    Q_INVOKABLE double shelfTarget(double offset, int direction, double visibleWidth, double maxOffset) const
    {
        return shelfTargetOf(offset, direction, visibleWidth, maxOffset);
    }
    static double shelfTargetOf(double offset, int direction, double visibleWidth, double maxOffset);
};
