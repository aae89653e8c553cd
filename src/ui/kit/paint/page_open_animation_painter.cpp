#include "ui/kit/paint/page_open_animation_painter.h"

#include "ui/kit/paint/autograph_scene_painter.h"
#include "ui/kit/paint/page_open_math.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

using M = PageOpenMath;

namespace {

constexpr double Pi = std::numbers::pi;
const QColor White(0xFF, 0xFF, 0xFF);
const QColor Cream(0xFF, 0xFA, 0xF3);

QPointF polar(const QPointF &centre, double radius, double angle)
{
    return centre + radius * QPointF(std::cos(angle), std::sin(angle));
}

QPainterPath disc(const QPointF &centre, double radius)
{
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

// The band between two circles around one centre.
QPainterPath ring(const QPointF &centre, double inner, double outer)
{
    QPainterPath path = disc(centre, outer);
    if (inner > 0)
        path.addEllipse(centre, inner, inner);
    path.setFillRule(Qt::OddEvenFill);
    return path;
}

// A pie slice of a disc, angles in radians with y pointing down.
QPainterPath pieSlice(const QPointF &centre, double radius, double start, double sweep)
{
    constexpr int Steps = 32;
    QPainterPath path(centre);
    for (int i = 0; i <= Steps; ++i)
        path.lineTo(polar(centre, radius, start + sweep * i / Steps));
    path.closeSubpath();
    return path;
}

void strokeCircle(QPainter &painter, const QPointF &centre, double radius, double width, const QColor &colour)
{
    painter.setPen(QPen(colour, width));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, radius, radius);
}

} // namespace

PageOpenAnimationPainter::PageOpenAnimationPainter(QQuickItem *parent)
    : PainterItem(parent)
{
}

QVariantMap PageOpenAnimationPainter::toMap(const PageOpenScene &scene)
{
    return {
        {QStringLiteral("style"), scene.style},
        {QStringLiteral("title"), scene.title},
        {QStringLiteral("color"), scene.color},
        {QStringLiteral("accent"), scene.accent},
        {QStringLiteral("durationMs"), scene.durationMs},
        {QStringLiteral("coverEnd"), scene.coverEnd},
        {QStringLiteral("revealStart"), scene.revealStart},
        {QStringLiteral("caption"), scene.caption},
    };
}

PageOpenScene PageOpenAnimationPainter::fromMap(const QVariantMap &map)
{
    PageOpenScene scene;
    scene.style = map.value(QStringLiteral("style")).toString();
    scene.title = map.value(QStringLiteral("title")).toString();
    scene.color = map.value(QStringLiteral("color")).value<QColor>();
    scene.accent = map.value(QStringLiteral("accent")).value<QColor>();
    scene.durationMs = map.value(QStringLiteral("durationMs"), 1000).toInt();
    scene.coverEnd = map.value(QStringLiteral("coverEnd"), 0.46).toDouble();
    scene.revealStart = map.value(QStringLiteral("revealStart"), 0.54).toDouble();
    scene.caption = map.value(QStringLiteral("caption")).toString();
    return scene;
}

QVariantMap PageOpenAnimationPainter::sceneMap() const
{
    return toMap(m_scene);
}

void PageOpenAnimationPainter::setSceneMap(const QVariantMap &map)
{
    setScene(fromMap(map));
}

void PageOpenAnimationPainter::setScene(const PageOpenScene &scene)
{
    if (setInput(m_scene, scene))
        Q_EMIT sceneChanged();
}

void PageOpenAnimationPainter::setProgress(double progress)
{
    if (setInput(m_progress, progress))
        Q_EMIT progressChanged();
}

QVariant PageOpenAnimationPainter::originValue() const
{
    return m_origin ? QVariant(*m_origin) : QVariant();
}

void PageOpenAnimationPainter::setOriginValue(const QVariant &origin)
{
    const std::optional<QPointF> point = origin.canConvert<QPointF>() && origin.isValid()
        ? std::optional<QPointF>(origin.toPointF()) : std::nullopt;
    if (setInput(m_origin, point))
        Q_EMIT originChanged();
}

void PageOpenAnimationPainter::paint(QPainter &painter, const QSizeF &size, const PageOpenScene &scene, double p,
                                     const std::optional<QPointF> &origin)
{
    if (!(p > 0 && p < 1) || size.isEmpty())
        return;
    const double coverEnd = scene.coverEnd > 0 ? scene.coverEnd : 0.46;
    const double revealStart = std::clamp(scene.revealStart, coverEnd, 0.999);
    const double a = M::clamp01(p / coverEnd);
    const double b = M::clamp01((p - revealStart) / (1 - revealStart));

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    const QPointF from = M::originOr(origin, size);
    if (scene.style == QLatin1String("halo")) {
        paintHalo(painter, size, scene, p, a, b);
    } else if (scene.style == QLatin1String("vinyl")) {
        paintVinyl(painter, size, scene, p, a, b);
    } else if (scene.style == QLatin1String("ripple")) {
        paintRipple(painter, size, scene, a, b, from);
    } else if (scene.style == QLatin1String("piano")) {
        paintPiano(painter, size, scene, a, b);
    } else if (scene.style == QLatin1String("autograph")) {
        AutographScenePainter::paint(painter, size, scene, p, a, b, from);
        painter.restore();
        return;
    }
    if (!scene.title.isEmpty())
        paintCaption(painter, size, scene, a, b);
    painter.restore();
}

void PageOpenAnimationPainter::paintHalo(QPainter &painter, const QSizeF &size, const PageOpenScene &scene, double p,
                                         double a, double b)
{
    const QPointF centre = M::centre(size);
    const double d = std::hypot(size.width(), size.height()) / 2;
    const double m = M::sceneEase(a / 0.55);
    const double o = M::sceneEase((a - 0.35) / 0.65);
    const double f = M::sceneEase(b);
    const double g = d + 6;
    const double t = 92 * (1 - o) + g * f;
    if (t >= g)
        return;

    if (o > 0.9) {
        QPainterPath curtain;
        curtain.addRect(QRectF(QPointF(0, 0), size));
        curtain.addEllipse(centre, t, t);
        curtain.setFillRule(Qt::OddEvenFill);
        painter.fillPath(curtain, M::mix(scene.color, scene.accent, 0.5));
    }

    for (int j = 0; j < 72; ++j) {
        const double s = std::abs(std::sin(0.37 * j + 9 * p));
        const double w = g * 0.55 * (0.7 * s * (0.45 * M::hash(j) + 0.55) + 0.3) * m * (1 - o) + t + 1.15 * g * o;
        if (w <= t + 0.5)
            continue;
        const double alpha = j * Pi / 36 + 1.8 * p;
        const double beta = alpha + (0.62 * o + 0.45) * Pi / 36;
        const double mid = (alpha + beta) / 2;
        const QPointF points[] = {polar(centre, w, alpha), polar(centre, w, mid), polar(centre, w, beta),
                                  polar(centre, t, beta), polar(centre, t, alpha)};
        painter.setBrush(M::mix(scene.color, scene.accent, (std::sin(2 * alpha) + 1) / 2));
        painter.drawPolygon(points, 5);
    }

    if (f > 0 && f < 1)
        strokeCircle(painter, centre, t, 3, M::mix(scene.color, White, 0.7 * (1 - f)));
    painter.setPen(Qt::NoPen);
}

void PageOpenAnimationPainter::paintVinyl(QPainter &painter, const QSizeF &size, const PageOpenScene &scene, double p,
                                          double a, double b)
{
    static const QColor Record(0x18, 0x15, 0x1B);
    static const QColor Spindle(0xFB, 0xF8, 0xF1);
    const QPointF centre = M::centre(size);
    const double radius = std::hypot(size.width(), size.height()) / 2 + 3;
    const double o = M::sceneEase(a) * radius;
    const double f = M::sceneEase(b) * radius;
    const double theta = 2.4 * Pi * p;
    if (o <= 0 || f >= radius)
        return;

    painter.save();
    painter.setClipPath(ring(centre, f, o));
    painter.fillPath(disc(centre, o), Record);
    for (const double base : {0.0, Pi}) {
        painter.fillPath(pieSlice(centre, o, base + theta + 0.02 * Pi, 0.32 * Pi), M::mix(Record, White, 0.07));
        painter.fillPath(pieSlice(centre, o, base + theta + 0.09 * Pi, 0.18 * Pi), M::mix(Record, White, 0.12));
    }
    const double spacing = std::max(3.0, o / 30);
    const QColor groove = M::mix(Record, White, 0.06);
    for (double r = std::max(0.36 * o, f + spacing); r < 0.985 * o; r += spacing)
        strokeCircle(painter, centre, r, 1, groove);
    painter.setPen(Qt::NoPen);
    if (f < 0.3 * o) {
        painter.fillPath(disc(centre, 0.3 * o), scene.color);
        painter.fillPath(disc(centre, 0.186 * o), M::mix(scene.color, Cream, 0.22));
        painter.fillPath(disc(polar(centre, 0.24 * o, theta), std::max(2.0, 0.021 * o)), M::mix(scene.color, Cream, 0.6));
        painter.fillPath(disc(centre, std::max(2.0, 0.012 * o)), Spindle);
    }
    painter.restore();
}

void PageOpenAnimationPainter::paintRipple(QPainter &painter, const QSizeF &size, const PageOpenScene &scene, double a,
                                           double b, const QPointF &origin)
{
    const double reach = M::farthestCorner(origin, size) + 4;
    const QColor colours[] = {M::mix(scene.color, Cream, 0.62), M::mix(scene.color, Cream, 0.3), scene.color};
    const auto outer = [&](int j) { return M::sceneEase((a - 0.13 * j) / 0.74) * reach; };
    for (int j = 0; j < 3; ++j) {
        const double g = outer(j);
        const double h = M::sceneEase((b - 0.13 * (2 - j)) / 0.74) * reach;
        if (g > h)
            painter.fillPath(ring(origin, h, g), colours[j]);
    }
    if (a < 0.95) {
        for (int l = 0; l < 3; ++l) {
            const double g = outer(l);
            if (g > 0 && g < reach)
                strokeCircle(painter, origin, 1.06 * g + 3, 1.2, M::mix(White, scene.color, 0.25 + 0.25 * l));
        }
        painter.setPen(Qt::NoPen);
    }
}

void PageOpenAnimationPainter::paintPiano(QPainter &painter, const QSizeF &size, const PageOpenScene &scene, double a,
                                          double b)
{
    static const QColor Ivory(0xFF, 0xFD, 0xF8);
    static const QColor KeyFoot(0xEC, 0xE4, 0xD6);
    static const QColor Ink(0x29, 0x28, 0x22);
    static const QColor Ebony(0x1D, 0x1A, 0x20);
    const double width = size.width();
    const double height = size.height();
    const double key = width / 21;
    const double length = height + 12;
    const auto flash = [](double t) { return t > 0 ? std::sin(Pi * M::clamp01(t / 0.35)) : 0.0; };

    for (int j = 0; j < 21; ++j) {
        const double o = M::sceneEase((a - 0.4 * j / 21) / 0.6);
        const double t = M::sceneEase((b - 0.4 * (20 - j) / 21) / 0.6);
        if (o <= 0 || t >= 1)
            continue;
        const double s = flash(t);
        const double left = std::floor(j * key);
        const double right = std::ceil((j + 1) * key);
        const double top = -(1 - o) * length - t * length;
        painter.fillRect(QRectF(left, top, right - left, length), M::mix(Ivory, scene.color, 0.75 * s));
        painter.fillRect(QRectF(left, top + 0.82 * length, right - left, 0.18 * length), M::mix(KeyFoot, scene.color, 0.85 * s));
        painter.fillRect(QRectF(left, top, 1, length), M::mix(Ivory, Ink, 0.16));
    }
    for (int j = 0; j < 20; ++j) {
        const int degree = j % 7;
        if (degree == 2 || degree == 6)
            continue;
        const double v = M::sceneEase((a - 0.4 * (j + 0.6) / 21 - 0.03) / 0.6);
        const double w = M::sceneEase((b - 0.4 * (19.4 - j) / 21) / 0.6);
        if (v <= 0 || w >= 1)
            continue;
        const double s = flash(w);
        const double top = -(1 - v) * length - w * length;
        painter.fillRect(QRectF((j + 1) * key - 0.3 * key, top, 0.6 * key, 0.58 * height), M::mix(Ebony, scene.color, 0.6 * s));
    }
}

void PageOpenAnimationPainter::paintCaption(QPainter &painter, const QSizeF &size, const PageOpenScene &scene, double a,
                                            double b)
{
    const double strength = M::clamp01((a - 0.7) / 0.3) * (1 - M::clamp01(b / 0.22));
    if (strength <= 0)
        return;
    const bool piano = scene.style == QLatin1String("piano");
    QColor ink = piano ? QColor(0x29, 0x28, 0x22) : Cream;
    ink.setAlphaF(float(strength));

    QString spaced;
    for (qsizetype i = 0; i < scene.caption.size(); ++i) {
        if (i > 0)
            spaced += QLatin1Char(' ');
        spaced += scene.caption.at(i);
    }
    QFont captionFont;
    captionFont.setPixelSize(13);
    captionFont.setWeight(QFont::Medium);
    QFont titleFont;
    titleFont.setPixelSize(52);
    titleFont.setWeight(QFont::Bold);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.8);

    const double y0 = (1 - M::sceneEase((a - 0.7) / 0.3)) * 14 - 10 * M::sceneEase(b) + size.height() * (piano ? 0.8 : 0.5) - 56;
    const auto line = [&](const QString &text, const QFont &font, double top) {
        const QFontMetricsF metrics(font);
        painter.setFont(font);
        painter.drawText(QPointF((size.width() - metrics.horizontalAdvance(text)) / 2, top + metrics.ascent()), text);
    };
    painter.setPen(ink);
    line(spaced, captionFont, y0 + 6);
    line(scene.title, titleFont, y0 + 26);
    painter.setPen(Qt::NoPen);
}
