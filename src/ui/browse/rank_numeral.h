#pragma once

#include "ui/kit/paint/painter_item.h"

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QtQml/qqmlregistration.h>

// A chart position as a big numeral: the digits filled with a soft vertical gradient (the first
// ten ranks, or any rank on a dark ground) and always outlined, gold up to 10 and grey above.
// The item's implicit size is the numeral's: its advance by `size` (the line height is the font
// size). Digits that would run past the item's width are drawn condensed to end within it, so a
// wide font never pushes a numeral out from behind the cover it stands under.
class RankNumeral : public PainterItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int number READ number WRITE setNumber NOTIFY inputsChanged)
    // The font size in pixels.
    Q_PROPERTY(double size READ numeralSize WRITE setNumeralSize NOTIFY inputsChanged)
    Q_PROPERTY(bool onDark READ onDark WRITE setOnDark NOTIFY inputsChanged)

public:
    explicit RankNumeral(QQuickItem *parent = nullptr);

    int number() const { return m_number; }
    void setNumber(int number);
    double numeralSize() const { return m_size; }
    void setNumeralSize(double size);
    bool onDark() const { return m_onDark; }
    void setOnDark(bool onDark);

    static bool hasFill(int number, bool onDark) { return number <= 10 || onDark; }
    static double strokeWidth(double size) { return size > 80 ? 2.5 : 1.6; }
    static QColor strokeColour(int number, bool onDark);
    // The fill's colours at the top and the bottom of the size x size square.
    static QColor fillTop(bool onDark);
    static QColor fillBottom(bool onDark);
    static QFont font(double size);
    // The digits' outline with the left edge of the text at 0 and the line box from 0 to size,
    // condensed to end within maxWidth when one is given (above 0).
    static QPainterPath outline(int number, double size, double maxWidth = 0);
    static void paint(QPainter &painter, const QSizeF &area, int number, double size, bool onDark);

Q_SIGNALS:
    void inputsChanged();

protected:
    void paintContent(QPainter &painter, const QSizeF &area) override { paint(painter, area, m_number, m_size, m_onDark); }

private:
    void updateImplicitSize();

    int m_number = 1;
    double m_size = 128;
    bool m_onDark = false;
};
