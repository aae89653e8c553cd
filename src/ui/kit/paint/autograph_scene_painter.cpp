/*
 * Draws one frame of an opening scene directly from its progress values. Ink spreads from a point
 * until it covers the page, a name is written over it behind a glowing pen, and then ink and name
 * lift away together like a curtain. In paint(), p sets the elapsed time and the writing, a the
 * spread of the ink and b the lift. No animation state is kept between frames; only the fitted
 * font and blurred shadow of a name are cached, as they are costly to make. Drawing order matters,
 * since later layers cover earlier ones.
 */
#include "ui/kit/paint/autograph_scene_painter.h"

#include "ui/kit/covers/image_filters.h"
#include "ui/kit/paint/page_open_math.h"

#include <QFontMetricsF>
#include <QHash>
#include <QLinearGradient>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <numbers>

using M = PageOpenMath;

namespace {

constexpr double Pi = std::numbers::pi;
const QColor Gold(0xE8, 0xC2, 0x7A);
const QColor PaleGold(0xF2, 0xD5, 0x9B);
const QColor PenCore(0xFF, 0xFA, 0xF0);
const QColor NameInk(0xFF, 0xFA, 0xF0);

QColor withOpacity(QColor colour, double opacity)
{
    colour.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)));
    return colour;
}

void fillDisc(QPainter &painter, const QPointF &centre, double radius, const QBrush &brush)
{
    // Filling a path uses only the given brush, so the painter's current pen and brush neither
    // affect the disc nor change.
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    painter.fillPath(path, brush);
}

QRadialGradient fadingDisc(const QPointF &centre, double radius, const QColor &colour, double opacity)
{
    // Callers fill a disc of this same radius, so the colour reaches zero opacity exactly at the
    // rim and no edge shows.
    QRadialGradient gradient(centre, radius);
    gradient.setColorAt(0, withOpacity(colour, opacity));
    gradient.setColorAt(1, withOpacity(colour, 0));
    return gradient;
}

bool isScriptName(const QString &name)
{
    // A single code unit of 592 or more, such as a Greek or Cyrillic letter, moves the whole name
    // to the other font. An empty name counts as script.
    return std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 592; });
}

// The script face the app installs (Debian's fonts-dancingscript), then the calligraphic faces a
// desktop may have of its own, then whatever the text engine falls back to.
const QStringList &scriptFamilies()
{
    static const QStringList families{QStringLiteral("Dancing Script"), QStringLiteral("Vivaldi"),
                                      QStringLiteral("Segoe Script"), QStringLiteral("Brush Script MT")};
    return families;
}

QFont nameFont(bool script, double size)
{
    QFont font;
    if (script) {
        font.setFamilies(scriptFamilies());
        font.setStyleHint(QFont::Cursive);
    } else {
        font.setFamilies({QStringLiteral("Segoe UI"), QStringLiteral("Segoe Script"), QStringLiteral("Brush Script MT")});
    }
    // The plain bold face is set at 0.62 of the nominal size: 150 gives 93 pixels. The floor of 1
    // is there because Qt rejects a pixel size of 0.
    font.setPixelSize(std::max(1, int(std::lround(script ? size : 0.62 * size))));
    font.setWeight(script ? QFont::Normal : QFont::Bold);
    return font;
}

AutographScenePainter::NameLayout makeLayout(const QString &name, double maxWidth)
{
    AutographScenePainter::NameLayout layout;
    layout.text = name;
    layout.script = isScriptName(name);
    double size = 150;
    // Shrinks by a tenth until the name fits. The search gives up at the first size below 30,
    // about 27.8 after sixteen steps, so a very long name can still be wider than maxWidth.
    for (;;) {
        layout.font = nameFont(layout.script, size);
        layout.width = QFontMetricsF(layout.font).horizontalAdvance(name);
        if (layout.width <= maxWidth || size < 30)
            break;
        size *= 0.9;
    }
    const QFontMetricsF metrics(layout.font);
    const double fontSize = layout.font.pixelSize();
    // A line height of 1.15 of the font size, the glyphs centred in it.
    layout.height = 1.15 * fontSize;
    // Half the space left over goes above the glyphs; it is negative when the font's ascent and
    // descent exceed the line height, and the centring still holds.
    layout.baseline = (layout.height - (metrics.ascent() + metrics.descent())) / 2 + metrics.ascent();

    // The gold shadow, blurred once: offset 0, blur radius 6.
    const int margin = AutographScenePainter::ShadowMargin;
    // The margin on each side gives the blur room to spread; whoever draws this image has to shift
    // it back by the same margin.
    QImage shadow(int(std::ceil(layout.width)) + 2 * margin, int(std::ceil(layout.height)) + 2 * margin,
                  QImage::Format_ARGB32_Premultiplied);
    shadow.fill(Qt::transparent);
    {
        QPainter painter(&shadow);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        painter.setFont(layout.font);
        painter.setPen(withOpacity(PaleGold, 136.0 / 255));
        painter.drawText(QPointF(margin, margin + layout.baseline), name);
    }
    layout.shadow = ImageFilters::gaussianBlur(shadow, 3.5);
    return layout;
}

QHash<QString, AutographScenePainter::NameLayout> &layoutCache()
{
    static QHash<QString, AutographScenePainter::NameLayout> cache;
    return cache;
}

QPolygonF curtainEdge(const QSizeF &size, double lift)
{
    QPolygonF edge;
    for (int j = 0; j <= 48; ++j) {
        const double u = 2.0 * j / 48 - 1;
        // The sine term makes the middle hang lower than the sides during the lift. At lift 0 the
        // edge is a straight line at height + 2, just below the page; at 0.5 the sides are at 0.34
        // of the height and the middle at 0.56, plus 2; at 1 all of it is above the top.
        const double y = std::sin(Pi * lift) * 0.22 * size.height() * (1 - u * u) + (1 - 1.32 * lift) * size.height() + 2;
        edge << QPointF(j * size.width() / 48, y);
    }
    return edge;
}

// The soft shadow under the lifting curtain: drawn small, blurred, and stretched back, which is as
// good as a full-size blur for something this soft and far cheaper.
void paintCurtainShadow(QPainter &painter, const QSizeF &size, const QPolygonF &edge, double opacity)
{
    constexpr double Scale = 0.25;
    constexpr double Sigma = 10;
    double top = edge.first().y();
    double bottom = top;
    for (const QPointF &point : edge) {
        top = std::min(top, point.y());
        bottom = std::max(bottom, point.y() + 26);
    }
    // Three sigmas above and below keep the blur from being cut off inside the band.
    const double pad = 3 * Sigma;
    const QRectF area(0, top - pad, size.width(), bottom - top + 2 * pad);
    QImage band(std::max(1, int(std::ceil(area.width() * Scale))), std::max(1, int(std::ceil(area.height() * Scale))),
                QImage::Format_ARGB32_Premultiplied);
    band.fill(Qt::transparent);
    {
        QPainter small(&band);
        small.setRenderHint(QPainter::Antialiasing, true);
        small.scale(Scale, Scale);
        small.translate(0, -area.top());
        // The edge from left to right, then the same edge 26 lower from right to left, closes into
        // a strip.
        QPolygonF shape = edge;
        for (qsizetype i = edge.size() - 1; i >= 0; --i)
            shape << edge.at(i) + QPointF(0, 26);
        small.setPen(Qt::NoPen);
        small.setBrush(withOpacity(Qt::black, opacity));
        small.drawPolygon(shape);
    }
    // Sigma shrinks with the image: 2.5 small pixels become 10 once the band is stretched back
    // over the area.
    const QImage blurred = ImageFilters::gaussianBlur(band, Sigma * Scale);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(area, blurred);
    painter.restore();
}

} // namespace

const AutographScenePainter::NameLayout &AutographScenePainter::artistNameLayout(const QString &name, double maxWidth)
{
    // The width is rounded, so 600.2 and 600.4 share one entry, fitted to whichever came first.
    // This keeps tiny size changes from building new layouts.
    const QString key = name + QLatin1Char('|') + QString::number(std::lround(maxWidth));
    auto &cache = layoutCache();
    auto found = cache.find(key);
    if (found == cache.end())
        found = cache.insert(key, makeLayout(name, maxWidth));
    // The reference points into the hash, where a later insert may move the entry, so finish with
    // it or copy it before asking for another name.
    return *found;
}

int AutographScenePainter::cachedNameLayouts()
{
    return int(layoutCache().size());
}

void AutographScenePainter::paintPenTip(QPainter &painter, const QPointF &point, bool small)
{
    const double c = small ? 0.6 : 1.0;
    fillDisc(painter, point, 34 * c, fadingDisc(point, 34 * c, Gold, 0.55));
    fillDisc(painter, point, 8 * c, Gold);
    fillDisc(painter, point, 4 * c, PenCore);
}

void AutographScenePainter::paint(QPainter &painter, const QSizeF &size, const PageOpenScene &scene, double p, double a,
                                  double b, const QPointF &origin)
{
    const double width = size.width();
    const double height = size.height();
    const QColor colour = scene.color.isValid() ? scene.color : QColor(0xE2, 0xAB, 0x56);
    const QColor ink = M::mix(colour, QColor(0x1B, 0x15, 0x20), 0.62);
    const QColor inkTop = M::mix(ink, Qt::black, 0.35);
    const QColor glowBase = M::mix(colour, ink, 0.45);
    const QColor inkBottom = M::mix(ink, glowBase, 0.35);
    const QColor glow = M::mix(glowBase, Gold, 0.25);
    QLinearGradient inkGradient(QPointF(width / 2, 0), QPointF(width / 2, height));
    inkGradient.setColorAt(0, inkTop);
    inkGradient.setColorAt(1, inkBottom);
    const QBrush inkBrush(inkGradient);

    // Seconds since the start: a duration of 3000 ms at p = 0.5 gives 1.5. The wobble, motes and
    // sparks all move by this value, so a frame depends on the arguments alone.
    const double tau = scene.durationMs * p / 1000;
    const double lift = b > 0 ? M::liftEase(b) : 0;

    painter.save();
    painter.setPen(Qt::NoPen);
    // Step 1: the ink.
    if (b <= 0 && a < 1) {
        const double grown = M::inkEase(a);
        // The factor 1.22 leaves room for the wobble. With grown at 1 the wobble takes off at most
        // 0.145 * 0.4 = 0.058, so the radius stays above 1.14 times the farthest-corner value.
        const double reach = M::farthestCorner(origin, size) * 1.22 * grown;
        QPolygonF blot;
        for (int j = 0; j <= 96; ++j) {
            const double theta = 2 * Pi * j / 96;
            // The angle is multiplied by whole numbers only, so the outline at a full turn meets
            // its starting point without a notch.
            const double wobble = 0.07 * std::sin(5 * theta + 3 * tau) + 0.045 * std::sin(11 * theta - 2 * tau)
                + 0.03 * std::sin(17 * theta + 1.3);
            const double r = reach * (1 + wobble * (1 - 0.6 * grown));
            blot << origin + r * QPointF(std::cos(theta), std::sin(theta));
        }
        painter.setBrush(inkBrush);
        painter.drawPolygon(blot);
        for (int j = 0; j < 9; ++j) {
            // Each drop has its own starting value of a, so they do not all appear together; the
            // division makes each one's growth span 0.45 of a.
            const double drop = M::inkEase((a - (0.12 + 0.4 * M::hash(j + 40))) / 0.45);
            if (drop <= 0)
                continue;
            const double direction = 2 * Pi * M::hash(j + 30);
            const double distance = (1.02 + 0.25 * M::hash(j + 50)) * reach + 18 * (1 - drop);
            fillDisc(painter, origin + distance * QPointF(std::cos(direction), std::sin(direction)),
                     (10 + 26 * M::hash(j + 60)) * drop, inkBrush);
        }
    } else {
        // Reached when the ink has finished spreading or the lift has begun. Before the lift the
        // curtain covers the whole page; at lift 1 it is gone, and the early return still has to
        // undo the save() above.
        if (lift >= 1) {
            painter.restore();
            return;
        }
        // The shadow is painted before the curtain, which covers the part of the blur that spreads
        // upwards.
        const QPolygonF edge = curtainEdge(size, lift);
        if (b > 0)
            paintCurtainShadow(painter, size, edge, 0.18 * (1 - lift));
        QPolygonF curtain;
        curtain << QPointF(0, -1) << QPointF(width, -1);
        for (qsizetype i = edge.size() - 1; i >= 0; --i)
            curtain << edge.at(i);
        painter.setBrush(inkBrush);
        painter.drawPolygon(curtain);
        // The gold rim belongs to the lift only; while the curtain is at rest its edge lies below
        // the page.
        if (b > 0) {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(Gold, 2.2));
            painter.drawPolyline(edge);
            painter.setPen(Qt::NoPen);
        }
    }

    // Step 2: the name, lifted with the curtain.
    painter.translate(0, -1.1 * height * lift);
    const NameLayout &name = artistNameLayout(scene.title, 0.6 * width);
    const double wn = name.width;
    const double hn = name.height;
    const double x0 = (width - wn) / 2;
    const double y0 = 0.47 * height - hn / 2;

    // The glow starts at a = 0.8 and is full at 1, so 0.9 gives half. It then fades as the curtain
    // lifts.
    const double glowStrength = M::clamp01((a - 0.8) / 0.2) * (1 - lift);
    if (glowStrength > 0) {
        const QPointF middle(width / 2, y0 + hn / 2);
        const double radius = 0.55 * std::min(width, height);
        fillDisc(painter, middle, radius, fadingDisc(middle, radius, glow, 0.35 * glowStrength));
        for (int j = 0; j < 64; ++j) {
            const double x = M::hash(j + 90) * width + 14 * std::sin(1.7 * tau + j);
            const double rise = (0.5 * M::hash(j + 80) + 0.25) * tau * height * 0.35;
            // fmod keeps the sign of a negative value, so one more height + 40 is added before
            // wrapping again. With height 800, a raw -900 becomes -60, then 780, then 760. The
            // result runs from -20 to height + 20, so a mote jumps from top to bottom outside the
            // page.
            const double y = std::fmod(std::fmod(M::hash(j + 100) * height - rise, height + 40) + height + 40, height + 40) - 20;
            const double twinkle = std::pow(std::sin(2.3 * j + 5 * tau), 2);
            fillDisc(painter, QPointF(x, y), 1.2 + 2.2 * M::hash(j + 110),
                     withOpacity(PaleGold, M::clamp01((0.55 * twinkle + 0.45) * 0.75 * glowStrength)));
        }
    }

    // Writing runs from p = 0.29 to 0.66, so 0.475 is halfway. During the lift it is held at 1
    // whatever p says, which keeps the name from being rewritten.
    const double writing = b <= 0 ? M::clamp01((p - 0.29) / 0.37) : 1;
    if (writing > 0) {
        QFont labelFont;
        labelFont.setPixelSize(13);
        labelFont.setWeight(QFont::Bold);
        const QString label = QStringLiteral("A R T I S T");
        const QFontMetricsF labelMetrics(labelFont);
        // The label's bottom rests 4 above the name's box; it starts 10 lower and slides up early
        // in the writing.
        const double labelTop = y0 - labelMetrics.height() - 4 + 10 * (1 - M::inkEase(writing / 0.3));
        painter.setFont(labelFont);
        painter.setPen(withOpacity(Gold, M::clamp01(writing / 0.25) * (1 - lift)));
        painter.drawText(QPointF((width - labelMetrics.horizontalAdvance(label)) / 2, labelTop + labelMetrics.ascent()), label);
        painter.setPen(Qt::NoPen);

        // Distance of the pen from the name's left edge. The steady and eased shares add up to 1,
        // so the pen ends at the name's full width when the eased share does.
        const double pen = (0.72 * writing + 0.28 * M::liftEase(writing)) * wn;

        // The written part of the name, fading out just behind the pen.
        const QRectF box(x0 - 40, y0 - 40, wn + 80, hn + 80);
        const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        // The name gets a layer of its own because the mask below erases pixels, and on the page
        // itself it would erase the ink as well. The layer has device resolution: at ratio 2, a
        // box 680 wide takes 1360 pixels while drawing still uses 680.
        QImage layer(std::max(1, int(std::ceil(box.width() * ratio))), std::max(1, int(std::ceil(box.height() * ratio))),
                     QImage::Format_ARGB32_Premultiplied);
        layer.setDevicePixelRatio(ratio);
        layer.fill(Qt::transparent);
        {
            QPainter written(&layer);
            written.setRenderHint(QPainter::Antialiasing, true);
            written.setRenderHint(QPainter::TextAntialiasing, true);
            // The shadow image holds its text ShadowMargin inside, so this offset puts it exactly
            // under the text drawn at 40.
            written.drawImage(QPointF(40 - ShadowMargin, 40 - ShadowMargin), name.shadow);
            written.setFont(name.font);
            written.setPen(NameInk);
            written.drawText(QPointF(40, 40 + name.baseline), name.text);
            QLinearGradient mask(QPointF(0, 0), QPointF(box.width(), 0));
            mask.setColorAt(0, Qt::black);
            // The box begins 40 left of the name, so the pen is at pen + 40 within it and the fade
            // covers the 34 before that. For wn = 520 and pen = 260 the stops are at about 0.443
            // and 0.5.
            mask.setColorAt(M::clamp01((pen + 6) / (wn + 80)), Qt::black);
            mask.setColorAt(M::clamp01((pen + 40) / (wn + 80)), Qt::transparent);
            mask.setColorAt(1, Qt::transparent);
            // Keeps what is already in the layer, scaled by the alpha of the mask; the mask's
            // black never shows.
            written.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            written.fillRect(QRectF(0, 0, box.width(), box.height()), mask);
        }
        painter.save();
        // setOpacity() replaces the current value, so the painter's own opacity is multiplied in
        // to keep a fade set by the caller.
        painter.setOpacity(painter.opacity() * (1 - 0.6 * lift));
        painter.drawImage(box.topLeft(), layer);
        painter.restore();

        // The underline begins when 0.78 of the writing is done, at p of about 0.579, and is
        // complete during the lift.
        const double swash = b <= 0 ? M::inkEase((writing - 0.78) / 0.22) : 1;
        const auto swashPoint = [&](double s) {
            // For s from 0 to 1 the stroke starts 10 left of the name and ends 26 past it. It dips
            // slightly first, then rises to finish 16 higher than it began.
            return QPointF(x0 - 10 + (wn + 36) * s, y0 + hn - 14 + 9 * std::sin(Pi * s) - 16 * s * s);
        };
        if (swash > 0) {
            const int segments = int(std::floor(64 * swash));
            for (int i = 0; i < segments; ++i) {
                // Each piece is its own line because the width changes along the stroke, from 1.2
                // at the start to 6.4 in the middle. Round caps close the joints.
                painter.setPen(QPen(withOpacity(Gold, 1 - 0.6 * lift), 1.2 + 5.2 * std::sin(Pi * i / 64), Qt::SolidLine,
                                    Qt::RoundCap));
                painter.drawLine(swashPoint(i / 64.0), swashPoint((i + 1) / 64.0));
            }
            painter.setPen(Qt::NoPen);
            if (b <= 0 && swash < 1)
                paintPenTip(painter, swashPoint(swash), true);
        }

        if (b <= 0 && writing < 1) {
            const auto lineY = [&](double x) {
                // The pen follows a wavy line rather than the glyphs; it stays between 0.37 and
                // 0.73 of the name's height.
                return y0 + hn * (0.55 + 0.12 * std::sin(0.045 * x) + 0.06 * std::sin(0.13 * x));
            };
            for (int j = 0; j < 14; ++j) {
                const double phase = double(j) / 14 + 1.8 * tau;
                // The fraction is a spark's age: 0 at the pen, approaching 1 as it falls 70
                // behind. Radius and opacity both shrink to nothing by then, so its return to the
                // pen is not seen as a jump. The fourteen sparks are spaced evenly through the
                // cycle.
                const double m = phase - std::floor(phase);
                const double v = 70 * m;
                const QPointF spark(x0 + pen - v + 5 * std::sin(4.1 * j),
                                    lineY(pen - v) + 22 * std::pow(m, 1.5) * (M::hash(j + 120) - 0.3));
                fillDisc(painter, spark, (2 + 2 * M::hash(j + 130)) * (1 - m), withOpacity(PaleGold, 0.9 * (1 - m)));
            }
            // Drawn after the sparks so that the bright tip lies over them.
            paintPenTip(painter, QPointF(x0 + pen, lineY(pen)));
        }
    }
    painter.restore();
}
