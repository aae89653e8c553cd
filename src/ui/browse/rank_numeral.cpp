/*
 * Draws the number as a vector path, which lets the digits be filled, outlined and condensed
 * alike. The setters hand new values to setInput() and, when it returns true, refresh the implicit
 * size where it depends on the value and emit inputsChanged(). The static paint() takes everything
 * as arguments and needs no item.
 */
#include "ui/browse/rank_numeral.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QTransform>

#include <algorithm>

RankNumeral::RankNumeral(QQuickItem *parent)
    : PainterItem(parent)
{
    updateImplicitSize();
}

void RankNumeral::setNumber(int number)
{
    if (setInput(m_number, number)) {
        updateImplicitSize();
        Q_EMIT inputsChanged();
    }
}

void RankNumeral::setNumeralSize(double size)
{
    if (setInput(m_size, size)) {
        updateImplicitSize();
        Q_EMIT inputsChanged();
    }
}

void RankNumeral::setOnDark(bool onDark)
{
    // The ground changes colours only, so the implicit size stays.
    if (setInput(m_onDark, onDark))
        Q_EMIT inputsChanged();
}

QColor RankNumeral::strokeColour(int number, bool onDark)
{
    if (onDark)
        return QColor::fromRgbF(1, 1, 1, 0.55f);
    return number <= 10 ? QColor(0xD6, 0x9A, 0x42) : QColor(0xC9, 0xBC, 0xA8);
}

QColor RankNumeral::fillTop(bool onDark)
{
    return onDark ? QColor::fromRgbF(1, 1, 1, 0.28f) : QColor::fromRgbF(0xF6 / 255.f, 0xD9 / 255.f, 0xA6 / 255.f, 0.90f);
}

QColor RankNumeral::fillBottom(bool onDark)
{
    return onDark ? QColor::fromRgbF(1, 1, 1, 0.04f) : QColor::fromRgbF(0xF6 / 255.f, 0xD9 / 255.f, 0xA6 / 255.f, 0.15f);
}

QFont RankNumeral::font(double size)
{
    QFont font;
    font.setFamilies({QStringLiteral("Segoe UI"), QStringLiteral("Noto Sans"), QStringLiteral("DejaVu Sans")});
    // QFont accepts only pixel sizes above 0, hence the minimum of 1. The negative spacing below
    // pulls the digits together, by 7.68 px at size 128.
    font.setPixelSize(std::max(1, qRound(size)));
    font.setWeight(QFont::Black);
    font.setLetterSpacing(QFont::AbsoluteSpacing, -0.06 * size);
    return font;
}

QPainterPath RankNumeral::outline(int number, double size, double maxWidth)
{
    const QFont face = font(size);
    const QFontMetricsF metrics(face);
    // A line box as high as the font size, the glyphs centred in it as text lays them out.
    const double baseline = (size - (metrics.ascent() + metrics.descent())) / 2 + metrics.ascent();
    QPainterPath path;
    path.addText(QPointF(0, baseline), face, QString::number(number));
    // Room for the outline's stroke at the right edge.
    const double right = path.boundingRect().right() + strokeWidth(size) / 2;
    // Scales the width alone, from x = 0, so the left edge and the height stay. A right edge of
    // 100 in a width of 90 gives a factor of 0.9.
    if (maxWidth > 0 && right > maxWidth)
        path = QTransform::fromScale(maxWidth / right, 1).map(path);
    return path;
}

void RankNumeral::paint(QPainter &painter, const QSizeF &area, int number, double size, bool onDark)
{
    if (size <= 0 || area.isEmpty())
        return;
    const QPainterPath path = outline(number, size, area.width());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (hasFill(number, onDark)) {
        // Runs over the line box and not the glyph bounds, so all digits of one size are shaded
        // alike.
        QLinearGradient fill(0, 0, 0, size);
        fill.setColorAt(0, fillTop(onDark));
        fill.setColorAt(1, fillBottom(onDark));
        painter.fillPath(path, fill);
    }
    // The outline goes on after the fill, which would otherwise cover its inner half. The path is
    // already condensed, so the pen keeps its full width.
    QPen pen(strokeColour(number, onDark), strokeWidth(size));
    pen.setJoinStyle(Qt::RoundJoin);
    painter.strokePath(path, pen);
    painter.restore();
}

void RankNumeral::updateImplicitSize()
{
    // Measured with the same font as the outline but without condensing, so this is the width the
    // digits ask for.
    const QFontMetricsF metrics(font(m_size));
    setImplicitWidth(metrics.horizontalAdvance(QString::number(m_number)));
    setImplicitHeight(m_size);
}
