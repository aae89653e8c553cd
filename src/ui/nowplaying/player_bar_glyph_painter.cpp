/*
 * Draws one named glyph in one colour. The setters store the inputs, and paintContent() hands them
 * to the static paint(), which works from its arguments alone. That function scales the painter to
 * a 24 by 24 grid, picks the shape by name, and draws it through one of two local helpers, an
 * outline or a solid fill. The spinner is the exception and is drawn before the scaling.
 */
#include "player_bar_glyph_painter.h"

#include "ui/kit/paint/canvas_geometry.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>

namespace {

// Moves each corner of `from` in a straight line towards the corner with the same index in `to`,
// so `to` needs at least as many points and both must list them in the same order.
QPolygonF blend(const QPolygonF &from, const QPolygonF &to, double t)
{
    QPolygonF result;
    for (int i = 0; i < from.size(); ++i)
        result << from[i] + (to[i] - from[i]) * t;
    return result;
}

// Runs from the bottom tip up the left lobe to the notch at (12, 6.3), then down the right lobe,
// whose points mirror the left ones about x = 12: 2.5 becomes 21.5.
QPainterPath heart()
{
    QPainterPath path(QPointF(12, 20.5));
    path.cubicTo(QPointF(5, 15.5), QPointF(2.5, 12), QPointF(2.5, 8.5));
    path.cubicTo(QPointF(2.5, 5.5), QPointF(4.8, 3.5), QPointF(7.5, 3.5));
    path.cubicTo(QPointF(9.3, 3.5), QPointF(11, 4.6), QPointF(12, 6.3));
    path.cubicTo(QPointF(13, 4.6), QPointF(14.7, 3.5), QPointF(16.5, 3.5));
    path.cubicTo(QPointF(19.2, 3.5), QPointF(21.5, 5.5), QPointF(21.5, 8.5));
    path.cubicTo(QPointF(21.5, 12), QPointF(19, 15.5), QPointF(12, 20.5));
    path.closeSubpath();
    return path;
}

// Three lines of a list, the last one short: the queue's and the playlist's glyphs.
QPainterPath listLines()
{
    QPainterPath path(QPointF(3.5, 6.5));
    path.lineTo(15.5, 6.5);
    path.moveTo(3.5, 11);
    path.lineTo(15.5, 11);
    path.moveTo(3.5, 15.5);
    path.lineTo(10.5, 15.5);
    return path;
}

// A disc with a second circle, set up and to the right, cut out of it, which leaves a crescent
// open to the upper right.
QPainterPath moon()
{
    QPainterPath disc;
    disc.addEllipse(QPointF(11.5, 12.5), 8.5, 8.5);
    QPainterPath bite;
    bite.addEllipse(QPointF(16.5, 8), 7, 7);
    return disc.subtracted(bite);
}

// The box and cone of a loudspeaker facing right. It ends at x = 12, which leaves the right half
// of the grid for the waves or the cross.
QPainterPath speaker()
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

} // namespace

PlayerBarGlyphPainter::PlayerBarGlyphPainter(QQuickItem *parent)
    : PainterItem(parent)
{
}

void PlayerBarGlyphPainter::setGlyph(const QString &glyph)
{
    // Listeners are told only when setInput() returns true; the other two setters work the same
    // way.
    if (setInput(m_glyph, glyph))
        Q_EMIT inputsChanged();
}

void PlayerBarGlyphPainter::setColour(const QColor &colour)
{
    if (setInput(m_colour, colour))
        Q_EMIT inputsChanged();
}

void PlayerBarGlyphPainter::setMorph(double morph)
{
    if (setInput(m_morph, morph))
        Q_EMIT inputsChanged();
}

void PlayerBarGlyphPainter::paint(QPainter &painter, const QSizeF &size, const QString &glyph, const QColor &colour,
                                  double morph)
{
    // An item with no width or no height has nothing to draw on, and leaving here comes before
    // save(), so no restore() is owed.
    const double side = std::min(size.width(), size.height());
    if (side <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (glyph == QLatin1String("spinner")) {
        // Three quarters of a ring at the item's own size: its stroke does not scale.
        const double inset = 1.1;
        // The inset is half the 2.2 stroke, so the ring's outer edge just touches the item's
        // bounds and is not cut off.
        painter.setPen(QPen(colour, 2.2, Qt::SolidLine, Qt::RoundCap));
        painter.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. The
        // arc starts at the top and sweeps 270 degrees clockwise to nine o'clock, leaving the
        // upper left quarter open.
        painter.drawArc(QRectF(inset, inset, size.width() - 2 * inset, size.height() - 2 * inset), 90 * 16, -270 * 16);
        painter.restore();
        return;
    }
    // From here on coordinates and pen widths are in grid units, so strokes grow with the item.
    CanvasGeometry::fitGrid(painter, size, 24);
    const QPen line(colour, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    const auto stroke = [&](const QPainterPath &path) {
        painter.setPen(line);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    };
    // The thin round-joined outline in the same colour softens the corners and makes the shape 0.6
    // units larger on each side.
    const auto fill = [&](const QPainterPath &path) {
        painter.setPen(QPen(colour, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(colour);
        painter.drawPath(path);
    };

    if (glyph == QLatin1String("play-pause")) {
        // Each half of the triangle becomes one bar.
        const double t = std::clamp(morph, 0.0, 1.0);
        // Corners are listed in the order blend() pairs them. The right half of the triangle has
        // only three, so its tip (19.5, 12) is given twice to match the bar's four. At t = 0.5 the
        // first left corner lies at (6.5, 4.75).
        const QPolygonF playLeft({{7, 4.5}, {12.5, 8}, {12.5, 16}, {7, 19.5}});
        const QPolygonF playRight({{12.5, 8}, {19.5, 12}, {19.5, 12}, {12.5, 16}});
        const QPolygonF pauseLeft({{6, 5}, {10, 5}, {10, 19}, {6, 19}});
        const QPolygonF pauseRight({{14, 5}, {18, 5}, {18, 19}, {14, 19}});
        QPainterPath path;
        path.addPolygon(blend(playLeft, pauseLeft, t));
        path.closeSubpath();
        path.addPolygon(blend(playRight, pauseRight, t));
        path.closeSubpath();
        // At t = 0 the halves share the edge x = 12.5 from y 8 to 16. Merging them gives one
        // outline, so the pen does not trace that inner edge.
        fill(path.simplified());
    } else if (glyph == QLatin1String("skip-back") || glyph == QLatin1String("skip-forward")) {
        if (glyph == QLatin1String("skip-forward")) {
            // Together these two map x to 24 - x, so the skip-back shape is mirrored: its bar at 5
            // to 7.4 lands at 16.6 to 19.
            painter.translate(24, 0);
            painter.scale(-1, 1);
        }
        QPainterPath path;
        path.addPolygon(QPolygonF({{18, 5.5}, {8.5, 12}, {18, 18.5}}));
        path.closeSubpath();
        path.addRoundedRect(QRectF(5, 5.5, 2.4, 13), 1.2, 1.2);
        fill(path);
    } else if (glyph == QLatin1String("lyrics")) {
        QPainterPath path;
        path.addRoundedRect(QRectF(3.5, 4.5, 17, 12.5), 3, 3);
        // The bubble's tail hangs from its lower edge, at y = 4.5 + 12.5 = 17; the two lines of
        // text follow inside.
        path.moveTo(8, 17);
        path.lineTo(7, 20.5);
        path.lineTo(11.5, 17);
        path.moveTo(7.5, 9);
        path.lineTo(16.5, 9);
        path.moveTo(7.5, 12.5);
        path.lineTo(13.5, 12.5);
        stroke(path);
    } else if (glyph == QLatin1String("moon")) {
        stroke(moon());
    } else if (glyph == QLatin1String("moon-filled")) {
        fill(moon());
    } else if (glyph.startsWith(QLatin1String("speaker-"))) {
        fill(speaker());
        // The last character picks the sound marks: 0 draws a cross, 1 one wave, 2 two. A
        // character that is no digit gives -1 and so draws one wave.
        const int waves = glyph.back().digitValue();
        QPainterPath path;
        if (waves == 0) {
            path.moveTo(15.5, 9.5);
            path.lineTo(20.5, 14.5);
            path.moveTo(20.5, 9.5);
            path.lineTo(15.5, 14.5);
        } else {
            // Moving to the arc's start first keeps arcTo() from joining it to the previous point
            // with a straight line. Each sweep is centred on three o'clock, here from 45 down to
            // -45 degrees.
            path.arcMoveTo(QRectF(10, 8.5, 7, 7), 45);
            path.arcTo(QRectF(10, 8.5, 7, 7), 45, -90);
            if (waves > 1) {
                path.arcMoveTo(QRectF(8, 5, 13, 14), 50);
                path.arcTo(QRectF(8, 5, 13, 14), 50, -100);
            }
        }
        stroke(path);
    } else if (glyph == QLatin1String("add-circle")) {
        QPainterPath path;
        path.addEllipse(QPointF(12, 12), 9, 9);
        path.moveTo(12, 8);
        path.lineTo(12, 16);
        path.moveTo(8, 12);
        path.lineTo(16, 12);
        stroke(path);
    } else if (glyph == QLatin1String("heart")) {
        stroke(heart());
    } else if (glyph == QLatin1String("heart-filled")) {
        fill(heart());
    } else if (glyph == QLatin1String("music-note")) {
        QPainterPath head;
        head.addEllipse(QPointF(8.5, 17.5), 3.2, 2.6);
        head.addEllipse(QPointF(17, 15.5), 3.2, 2.6);
        fill(head);
        // The stems start just inside the right edges of the heads (8.5 + 3.2 = 11.7 against
        // 11.5), so stroke and head join without a gap.
        QPainterPath stems(QPointF(11.5, 17.5));
        stems.lineTo(11.5, 5.5);
        stems.lineTo(20, 3.5);
        stems.lineTo(20, 15.5);
        stroke(stems);
    } else if (glyph == QLatin1String("chevron-down")) {
        QPainterPath path(QPointF(6, 9.5));
        path.lineTo(12, 15.5);
        path.lineTo(18, 9.5);
        stroke(path);
    } else if (glyph == QLatin1String("queue-music")) {
        QPainterPath lines = listLines();
        // The note's stem and flag stand to the right of the list lines. Its head is a path of its
        // own because it is filled while the lines are only stroked.
        lines.moveTo(18, 17.5);
        lines.lineTo(18, 8.5);
        lines.lineTo(21, 8.5);
        stroke(lines);
        QPainterPath head;
        head.addEllipse(QPointF(15.8, 17.6), 2.3, 2);
        fill(head);
    } else if (glyph == QLatin1String("playlist-add")) {
        QPainterPath path = listLines();
        // The plus fits beside the last list line, which stops at x = 10.5 for that reason; its
        // arms begin at 13.5.
        path.moveTo(17.5, 12.5);
        path.lineTo(17.5, 20.5);
        path.moveTo(13.5, 16.5);
        path.lineTo(21.5, 16.5);
        stroke(path);
    } else if (glyph == QLatin1String("infinity")) {
        // Two loops that meet at the centre. The control points on either side of (12, 12) lie on
        // one straight line, so the curve crosses itself without a kink.
        QPainterPath path(QPointF(12, 12));
        path.cubicTo(9.5, 8.5, 4, 8, 4, 12);
        path.cubicTo(4, 16, 9.5, 15.5, 12, 12);
        path.cubicTo(14.5, 8.5, 20, 8, 20, 12);
        path.cubicTo(20, 16, 14.5, 15.5, 12, 12);
        stroke(path);
    } else if (glyph == QLatin1String("drag-indicator")) {
        QPainterPath dots;
        for (const double x : {9.0, 15.0}) {
            for (const double y : {6.0, 12.0, 18.0})
                dots.addEllipse(QPointF(x, y), 1.7, 1.7);
        }
        fill(dots);
    } else if (glyph == QLatin1String("close")) {
        QPainterPath path(QPointF(6.5, 6.5));
        path.lineTo(17.5, 17.5);
        path.moveTo(17.5, 6.5);
        path.lineTo(6.5, 17.5);
        stroke(path);
    }
    // A name that matches no branch arrives here with nothing drawn. This undoes the scaling, the
    // mirroring and the pen for the caller.
    painter.restore();
}
