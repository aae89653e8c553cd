/*
 * Draws small named icons with QPainter, laid out on a 24 by 24 grid. The item holds three inputs,
 * and each setter emits inputsChanged only when setInput reports a change. paintContent hands
 * those inputs to the static paint, which needs no item of its own. paint guards the size, fits
 * the grid to it, and picks one branch by glyph name; the branch builds paths from the helpers and
 * draws them with the stroke and fill lambdas. A name that matches no branch draws nothing.
 */
#include "output_glyph_painter.h"

#include "ui/kit/paint/canvas_geometry.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>

namespace {

QPainterPath roundedBox(const QRectF &box, double radius)
{
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    return path;
}

QPainterPath circle(const QPointF &centre, double radius)
{
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

QPainterPath line(const QPointF &from, const QPointF &to)
{
    QPainterPath path(from);
    path.lineTo(to);
    return path;
}

// The speaker cone with its box, as the speaker rows show it.
QPainterPath speakerCone()
{
    QPainterPath path(QPointF(3.5, 9));
    path.lineTo(7.5, 9);
    path.lineTo(12, 5);
    path.lineTo(12, 19);
    path.lineTo(7.5, 15);
    path.lineTo(3.5, 15);
    path.closeSubpath();
    return path;
}

// One unbroken line draws the whole rune: down across, to the foot, up the spine, to the upper
// right and back down across. With left 7, top 3 and height 18 the width is 7.56 and the spine
// stands at x 10.78; the line starts at (7, 7.86) and ends at (7, 16.14).
QPainterPath bluetoothRune(double left, double top, double height)
{
    const double w = height * 0.42;
    const double mid = left + w / 2;
    QPainterPath path(QPointF(left, top + height * 0.27));
    path.lineTo(left + w, top + height * 0.73);
    path.lineTo(mid, top + height);
    path.lineTo(mid, top);
    path.lineTo(left + w, top + height * 0.27);
    path.lineTo(left, top + height * 0.73);
    return path;
}

} // namespace

OutputGlyphPainter::OutputGlyphPainter(QQuickItem *parent)
    : PainterItem(parent)
{
}

// The name is not checked here; an unknown one is kept and shows as an empty icon.
void OutputGlyphPainter::setGlyph(const QString &glyph)
{
    if (setInput(m_glyph, glyph))
        Q_EMIT inputsChanged();
}

void OutputGlyphPainter::setColour(const QColor &colour)
{
    if (setInput(m_colour, colour))
        Q_EMIT inputsChanged();
}

void OutputGlyphPainter::setFilled(bool filled)
{
    if (setInput(m_filled, filled))
        Q_EMIT inputsChanged();
}

void OutputGlyphPainter::paint(QPainter &painter, const QSizeF &size, const QString &glyph, const QColor &colour, bool filled)
{
    // An empty size leaves before save(), so save and restore stay paired on both ways out.
    if (std::min(size.width(), size.height()) <= 0)
        return;
    // The pen, brush, render hint and grid set below belong to this icon alone; restore() at the
    // end gives the caller's painter back as it was.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    CanvasGeometry::fitGrid(painter, size, 24);
    // Widths are in grid units, like the coordinates. The brush is cleared each time because an
    // earlier fill leaves its own set, and drawPath would then fill the inside of an outline, open
    // paths included.
    const auto stroke = [&](const QPainterPath &path, double width = 1.8) {
        painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    };
    // Without a pen the shape keeps its exact outline; a pen left from a stroke would widen it by
    // half the line's width.
    const auto fill = [&](const QPainterPath &path) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawPath(path);
    };

    // Names are compared exactly, letter case included. This is the one branch that looks at
    // `filled`.
    if (glyph == QLatin1String("speakers")) {
        // A tall speaker and a small one beside it; filled, their cones are cut out.
        const QPainterPath tall = roundedBox(QRectF(3.5, 3, 10, 18), 2.5);
        const QPainterPath small = roundedBox(QRectF(15.5, 8, 5.5, 13), 2);
        // The three cones share one path, so the same shape serves as the cut-out and as the
        // outline. Each is centred across its box: 3.5 + 10 / 2 is 8.5, and 15.5 + 5.5 / 2 is
        // 18.25.
        QPainterPath cones = circle(QPointF(8.5, 14.5), 3.2);
        cones.addPath(circle(QPointF(8.5, 7.2), 1.3));
        cones.addPath(circle(QPointF(18.25, 16.5), 1.7));
        if (filled) {
            QPainterPath body = tall;
            body.addPath(small);
            // Subtracting leaves real holes, so whatever lies behind the icon shows through the
            // cones.
            fill(body.subtracted(cones));
        } else {
            stroke(tall);
            stroke(small);
            stroke(cones, 1.5);
        }
    } else if (glyph == QLatin1String("laptop")) {
        stroke(roundedBox(QRectF(5, 5, 14, 10), 1.5));
        stroke(line(QPointF(2.5, 18.5), QPointF(21.5, 18.5)));
    } else if (glyph == QLatin1String("speaker")) {
        stroke(roundedBox(QRectF(6, 2.5, 12, 19), 2.5));
        stroke(circle(QPointF(12, 14.5), 3.5));
        fill(circle(QPointF(12, 7), 1.3));
    } else if (glyph == QLatin1String("headphones")) {
        QPainterPath band;
        // Qt measures angles in degrees anticlockwise from three o'clock. The arc starts at 180,
        // the point (4, 12), and sweeps -180 over the top to (20, 12). Without arcMoveTo, arcTo
        // would first draw a line from the path's origin.
        band.arcMoveTo(QRectF(4, 4, 16, 16), 180);
        band.arcTo(QRectF(4, 4, 16, 16), 180, -180);
        band.lineTo(20, 15);
        band.moveTo(4, 12);
        band.lineTo(4, 15);
        stroke(band);
        // The cups start at y 13, above the band's ends at y 15, so the two join without a gap.
        fill(roundedBox(QRectF(3, 13, 5, 7.5), 2));
        fill(roundedBox(QRectF(16, 13, 5, 7.5), 2));
    } else if (glyph == QLatin1String("bluetooth")) {
        stroke(bluetoothRune(7, 3, 18));
    } else if (glyph == QLatin1String("bluetooth-audio")) {
        stroke(bluetoothRune(4, 4, 16));
        QPainterPath waves;
        // From 50 degrees, a sweep of -100 ends at -50, which gives a bow open to the left. The
        // second arcMoveTo starts a new piece, so no line joins the two waves.
        waves.arcMoveTo(QRectF(12, 8, 6, 8), 50);
        waves.arcTo(QRectF(12, 8, 6, 8), 50, -100);
        waves.arcMoveTo(QRectF(12, 5, 10, 14), 50);
        waves.arcTo(QRectF(12, 5, 10, 14), 50, -100);
        stroke(waves);
    } else if (glyph == QLatin1String("tv")) {
        stroke(roundedBox(QRectF(2.5, 5, 19, 12.5), 2));
        stroke(line(QPointF(8, 20.5), QPointF(16, 20.5)));
    } else if (glyph == QLatin1String("speaker-waves")) {
        fill(speakerCone());
        QPainterPath waves;
        waves.arcMoveTo(QRectF(10, 8.5, 7, 7), 45);
        waves.arcTo(QRectF(10, 8.5, 7, 7), 45, -90);
        waves.arcMoveTo(QRectF(8, 5, 13, 14), 50);
        waves.arcTo(QRectF(8, 5, 13, 14), 50, -100);
        stroke(waves);
    } else if (glyph == QLatin1String("refresh")) {
        QPainterPath arc;
        // The sweep of 290 runs from 60 to 350 degrees and leaves a gap of 70 at the upper right.
        // The arc starts near (15.75, 5.5), inside the triangle drawn below, so the arrow head
        // covers that end.
        arc.arcMoveTo(QRectF(4.5, 4.5, 15, 15), 60);
        arc.arcTo(QRectF(4.5, 4.5, 15, 15), 60, 290);
        stroke(arc);
        QPainterPath head;
        head.addPolygon(QPolygonF({{14.5, 2.5}, {19.5, 5}, {15, 8.5}}));
        head.closeSubpath();
        fill(head);
    } else if (glyph == QLatin1String("plus")) {
        QPainterPath path = line(QPointF(12, 5), QPointF(12, 19));
        path.addPath(line(QPointF(5, 12), QPointF(19, 12)));
        stroke(path, 2);
    } else if (glyph == QLatin1String("devices")) {
        stroke(roundedBox(QRectF(2.5, 4.5, 13, 10), 1.5));
        stroke(line(QPointF(5.5, 18.5), QPointF(12, 18.5)));
        stroke(roundedBox(QRectF(15.5, 9, 6, 11), 1.5));
    } else if (glyph == QLatin1String("phone")) {
        stroke(roundedBox(QRectF(7, 2.5, 10, 19), 2.5));
        stroke(line(QPointF(11, 18.5), QPointF(13, 18.5)));
    } else if (glyph == QLatin1String("tablet")) {
        stroke(roundedBox(QRectF(4.5, 2.5, 15, 19), 2.5));
        stroke(line(QPointF(11, 18.5), QPointF(13, 18.5)));
    } else if (glyph == QLatin1String("computer")) {
        stroke(roundedBox(QRectF(3, 4, 18, 12), 1.5));
        stroke(line(QPointF(12, 16), QPointF(12, 20)));
        stroke(line(QPointF(8, 20), QPointF(16, 20)));
    } else if (glyph == QLatin1String("game-controller")) {
        // A radius of 5.5 is half the height of 11, so both ends are full half circles.
        stroke(roundedBox(QRectF(2.5, 7, 19, 11), 5.5));
        QPainterPath cross = line(QPointF(7.5, 10.5), QPointF(7.5, 14.5));
        cross.addPath(line(QPointF(5.5, 12.5), QPointF(9.5, 12.5)));
        stroke(cross, 1.5);
        fill(circle(QPointF(15.5, 11.5), 1.1));
        fill(circle(QPointF(17.8, 13.8), 1.1));
    } else if (glyph == QLatin1String("car")) {
        QPainterPath body(QPointF(3, 16));
        body.lineTo(3, 12.5);
        body.lineTo(5.5, 7);
        body.lineTo(18.5, 7);
        body.lineTo(21, 12.5);
        body.lineTo(21, 16);
        body.closeSubpath();
        stroke(body);
        stroke(line(QPointF(3.5, 12), QPointF(20.5, 12)));
        // The wheels reach from y 15.5 to 19.5 and so overlap the body's lower edge at 16.
        fill(circle(QPointF(7.5, 17.5), 2));
        fill(circle(QPointF(16.5, 17.5), 2));
    } else if (glyph == QLatin1String("other-devices")) {
        stroke(roundedBox(QRectF(3, 6, 11, 12), 1.5));
        stroke(roundedBox(QRectF(16, 6, 5.5, 12), 1.5));
        fill(circle(QPointF(18.75, 15), 1));
    } else if (glyph == QLatin1String("check-circle")) {
        QPainterPath tick(QPointF(7.5, 12.3));
        tick.lineTo(10.7, 15.5);
        tick.lineTo(16.5, 9);
        // The disc has to come before the tick, which lies on top of it. The tick sets its own pen
        // because stroke would use `colour` and vanish into the disc.
        fill(circle(QPointF(12, 12), 11));
        painter.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(tick);
    }
    painter.restore();
}
