/*
 * Draws timed effects from a clock: paint turns the clock into a fraction of each effect's life
 * and derives radius, angles and opacity from it, so nothing is carried from one frame to the
 * next. Blooms and needles both draw their arcs through fadedArc, which cuts an arc into short
 * segments so that each can take its own opacity from panelClearance. setEffects turns the
 * incoming maps into Effect values ahead of painting, and paintContent hands those to paint.
 */
#include "ui/kit/paint/song_effects_painter.h"

#include "ui/kit/paint/canvas_geometry.h"

#include <QPainter>
#include <QVariantMap>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

SongEffectsPainter::SongEffectsPainter(QQuickItem *parent)
    : PainterItem(parent)
{
}

void SongEffectsPainter::setTime(double seconds)
{
    if (setInput(m_time, seconds))
        Q_EMIT inputsChanged();
}

void SongEffectsPainter::setEffects(const QVariantList &effects)
{
    // The maps are kept as they came, for the getter and for this comparison; m_effects is rebuilt
    // only when they change, so a tick of the clock parses nothing.
    if (!setInput(m_effectMaps, effects))
        return;
    m_effects.clear();
    for (const QVariant &effect : effects)
        m_effects.append(effectFrom(effect.toMap()));
    Q_EMIT inputsChanged();
}

void SongEffectsPainter::setAccent(const QColor &accent)
{
    if (setInput(m_accent, accent))
        Q_EMIT inputsChanged();
}

void SongEffectsPainter::setKeepOut(const QList<QRectF> &rectangles)
{
    if (setInput(m_keepOut, rectangles))
        Q_EMIT inputsChanged();
}

SongEffectsPainter::Effect SongEffectsPainter::effectFrom(const QVariantMap &map)
{
    Effect effect;
    // Anything but "needles", a missing kind included, becomes a bloom. A missing number reads as
    // 0, not as the struct's default, so a map without life gets life 0 and paint skips it.
    effect.kind = map.value(QStringLiteral("kind")).toString() == QLatin1String("needles") ? Kind::Needles : Kind::Blooms;
    effect.start = map.value(QStringLiteral("start")).toDouble();
    effect.life = map.value(QStringLiteral("life")).toDouble();
    effect.centre = QPointF(map.value(QStringLiteral("x")).toDouble(), map.value(QStringLiteral("y")).toDouble());
    effect.radius = map.value(QStringLiteral("radius")).toDouble();
    effect.startAngle = map.value(QStringLiteral("startAngle")).toDouble();
    effect.endAngle = map.value(QStringLiteral("endAngle")).toDouble();
    return effect;
}

double SongEffectsPainter::panelClearance(const QPointF &point, const QList<QRectF> &rectangles)
{
    if (rectangles.isEmpty())
        return 1.0;
    const double x = point.x();
    const double y = point.y();
    double nearest = std::numeric_limits<double>::infinity();
    for (const QRectF &rect : rectangles) {
        // Half-open: the left and top edges belong to the rectangle, the right and bottom do not.
        if (rect.left() <= x && x < rect.right() && rect.top() <= y && y < rect.bottom())
            return 0.0;
        // The distance along an axis is 0 while the point lies within the rectangle's span on it.
        // A point 30 px right of a rectangle and level with it gets dx 30, dy 0 and so a clearance
        // of 0.5.
        const double dx = std::max({rect.left() - x, 0.0, x - rect.right()});
        const double dy = std::max({rect.top() - y, 0.0, y - rect.bottom()});
        nearest = std::min(nearest, std::sqrt(dx * dx + dy * dy));
    }
    return std::clamp(nearest / 60.0, 0.0, 1.0);
}

int SongEffectsPainter::arcSegmentCount(double radius, double sweep)
{
    // A full circle of radius 100 is 628 px long and gets 21 segments; one of radius 10 would get
    // 3 and is raised to 4. The absolute value lets a sweep run backwards.
    return std::max(4, int(std::ceil(std::abs(sweep) * radius / 30.0)));
}

int SongEffectsPainter::fadedArc(QPainter &painter, const QSizeF &size, const QPointF &centre, const QColor &colour,
                                 QPen pen, double radius, double startAngle, double endAngle, double opacity,
                                 double strokeWidth, const QList<QRectF> &keepOut)
{
    if (opacity <= 0.01 || radius <= 0)
        return 0;
    const double sweep = endAngle - startAngle;
    const int n = arcSegmentCount(radius, sweep);
    pen.setWidthF(strokeWidth);
    const double step = sweep / n;
    // A segment is at most 30 px long, so one whose middle lies more than 40 px outside the canvas
    // cannot reach into it and is skipped.
    const QRectF reach(-40, -40, size.width() + 80, size.height() + 80);
    int stroked = 0;
    for (int i = 0; i < n; ++i) {
        const double from = startAngle + i * step;
        const double middle = from + step / 2;
        const QPointF point = centre + radius * QPointF(std::cos(middle), std::sin(middle));
        if (point.x() < reach.left() || point.x() > reach.right() || point.y() < reach.top() || point.y() > reach.bottom())
            continue;
        // Clearance is taken at the segment's middle and holds for the whole segment, so the fade
        // near a rectangle goes in steps of one segment.
        const double segmentOpacity = panelClearance(point, keepOut) * opacity;
        if (segmentOpacity <= 0.01)
            continue;
        pen.setColor(CanvasGeometry::faded(colour, segmentOpacity));
        painter.setPen(pen);
        painter.drawPath(CanvasGeometry::arc(centre, radius, from, step));
        ++stroked;
    }
    return stroked;
}

double SongEffectsPainter::strength(double f)
{
    // The smallest of the two ramps and 1 wins: f = 0.06 gives 0.5, f = 0.5 gives 1, and f = 0.89
    // gives 0.5 again.
    return std::min({f / 0.12, (1 - f) / 0.22, 1.0});
}

double SongEffectsPainter::ease(double x)
{
    // Two parabolas that meet at 0.5: ease(0.25) is 0.125 and ease(0.75) is 0.875.
    return x < 0.5 ? 2 * x * x : 1 - (2 - 2 * x) * (2 - 2 * x) / 2;
}

void SongEffectsPainter::paint(QPainter &painter, const QSizeF &size, double now, const QList<Effect> &effects,
                               const QColor &accent, const QList<QRectF> &keepOut)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    QPen pen;
    pen.setCapStyle(Qt::RoundCap);
    for (const Effect &effect : effects) {
        // Written as a negation so that NaN is skipped too; it also keeps the division below away
        // from zero.
        if (!(effect.life > 0))
            continue;
        const double f = (now - effect.start) / effect.life;
        if (!(f >= 0 && f < 1))
            continue;
        const double g = strength(f);
        if (effect.kind == Kind::Blooms) {
            for (int ring = 0; ring < 7; ++ring) {
                // Each ring starts 0.06 later than the one inside it: ring 0 at once, ring 6 from
                // f = 0.27. At the end of life ring 6 has reached q = 0.99, where its opacity is
                // already under fadedArc's threshold, so nothing pops out of view.
                const double q = std::clamp(1.35 * f - 0.06 * ring, 0.0, 1.0);
                if (q <= 0)
                    continue;
                const double radius = q * effect.radius + 30 + 13 * ring;
                if (ring == 2)
                    fadedArc(painter, size, effect.centre, accent, pen, radius, 0, 2 * std::numbers::pi, (1 - q) * 0.85, 2.6, keepOut);
                else
                    fadedArc(painter, size, effect.centre, Qt::white, pen, radius, 0, 2 * std::numbers::pi, (1 - q) * 0.45, 1.4, keepOut);
            }
            continue;
        }
        const double span = effect.endAngle - effect.startAngle;
        // The head arrives at the end angle at f = 0.83. The tail sets off at f = 0.375 and has
        // covered 87.5 % of the span when life ends, so the arc first grows and then shortens from
        // behind.
        const double head = effect.startAngle + span * ease(std::min(1.2 * f, 1.0));
        const double tail = effect.startAngle + span * ease(std::max(1.2 * f - 0.45, 0.0));
        // A needle may sweep towards a smaller angle, so the ends are sorted for the arc while
        // head itself still places the tip.
        const double from = std::min(head, tail);
        const double to = std::max(head, tail);
        const double r = effect.radius;
        if (to > from) {
            fadedArc(painter, size, effect.centre, accent, pen, r, from, to, 0.85 * g, 2.3, keepOut);
            fadedArc(painter, size, effect.centre, Qt::white, pen, r + 7, from, to, 0.32 * g, 1.1, keepOut);
            fadedArc(painter, size, effect.centre, Qt::white, pen, r - 7, from, to, 0.2 * g, 1.1, keepOut);
        }
        const QPointF tip = effect.centre + r * QPointF(std::cos(head), std::sin(head));
        const double shown = g * panelClearance(tip, keepOut);
        if (shown > 0.01) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(CanvasGeometry::faded(accent, 0.28 * shown));
            painter.drawEllipse(tip, 11, 11);
            painter.setBrush(CanvasGeometry::white(shown));
            painter.drawEllipse(tip, 4, 4);
            // The arcs of the next effect are drawn with drawPath, which would fill them if the
            // dot's brush stayed set.
            painter.setBrush(Qt::NoBrush);
        }
    }
    painter.restore();
}
