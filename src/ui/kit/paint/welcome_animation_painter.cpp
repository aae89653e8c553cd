/*
 * Draws one frame of a timed welcome scene purely from the time t, so frames can be drawn in any
 * order. paint fixes the shared measures (the unit s, the centre Z and the fade-out factor E) and
 * then lays backdrop, waves, record, logo, rings, wordmark and greeting over one another. Each
 * stage cuts its own windows out of t with iv and shapes them with the easing functions. Some
 * windows and sizes are repeated in several stages, so a change to one has to be made in its twins
 * as well.
 */
#include "ui/kit/paint/welcome_animation_painter.h"

#include "ui/kit/covers/image_filters.h"
#include "ui/kit/paint/canvas_geometry.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double Pi = std::numbers::pi;
const QColor Orange(0xE8, 0x89, 0x6F);
const QColor Gold(0xE2, 0xAB, 0x56);
const QColor Record(0x2B, 0x22, 0x24);
const QColor GreetingGrey(0x7E, 0x7A, 0x70);
// Glows and the tile's shadow are blurred at a quarter of the canvas's resolution: a blur that
// wide hides the coarser pixels, and costs a sixteenth.
constexpr double GlowScale = 0.25;

// Progress of t through the window from t0 to t1, held at 0 before it and at 1 after it: iv(1.4,
// 1.05, 1.75) is 0.5. The two bounds must differ, as their difference is the divisor.
double iv(double t, double t0, double t1)
{
    return std::clamp((t - t0) / (t1 - t0), 0.0, 1.0);
}

// Fast at first, then settling: co(0.5) is already 0.875.
double co(double x)
{
    return 1 - std::pow(1 - x, 3);
}

// Slow at both ends: 0.25 gives 0.0625, 0.75 gives 0.9375, and the two halves meet at 0.5.
double cio(double x)
{
    return x < 0.5 ? 4 * x * x * x : 1 - std::pow(2 - 2 * x, 3) / 2;
}

// Starts at 0 and ends at 1 but overshoots on the way, to about 1.1 near x = 0.58, which makes
// whatever it scales swell and settle back.
double bo(double x)
{
    return 1 + 2.70158 * std::pow(x - 1, 3) + 1.70158 * std::pow(x - 1, 2);
}

// `draw` paints into a transparent layer at GlowScale of the canvas, in canvas coordinates; the
// layer is blurred by `sigma` canvas pixels and laid over the canvas. The layer has room around
// the canvas for the blur to spread into.
template<typename Draw>
void paintBlurred(QPainter &painter, const QRectF &area, double sigma, Draw draw)
{
    // A Gaussian has all but faded out at three sigma. For a sigma of 8 a 400 by 300 area grows to
    // 448 by 348 and needs a layer of 112 by 87 pixels.
    const double margin = 3 * sigma;
    const QRectF padded = area.adjusted(-margin, -margin, margin, margin);
    const QSize pixels(std::max(1, int(std::ceil(padded.width() * GlowScale))),
                       std::max(1, int(std::ceil(padded.height() * GlowScale))));
    QImage layer(pixels, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        // The inner scope ends this painter before the blur reads the image it paints on.
        QPainter onLayer(&layer);
        onLayer.setRenderHint(QPainter::Antialiasing, true);
        onLayer.scale(GlowScale, GlowScale);
        // Comes after the scale, so it counts in canvas units and puts the padded area's corner on
        // the layer's first pixel.
        onLayer.translate(-padded.topLeft());
        draw(onLayer);
    }
    // Sigma shrinks along with the layer, since the blur works in layer pixels.
    const QImage blurred = ImageFilters::gaussianBlur(layer, std::max(0.5, sigma * GlowScale));
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Stretches the small layer back over the padded area, with smooth scaling to hide its coarse
    // pixels.
    painter.drawImage(padded, blurred);
    painter.restore();
}

QPainterPath tileSquare()
{
    QPainterPath square;
    square.addRoundedRect(QRectF(0, 0, 150, 150), 34, 34);
    return square;
}

// The first `progress` of the tile's wave, by length.
QPolygonF wavePart(double progress)
{
    constexpr int Steps = 96;
    const QPointF p0(-10, 122), c1(40, 96), c2(90, 136), p1(160, 100);
    std::vector<QPointF> points;
    // Running distance along the curve, with lengths[i] belonging to points[i]. Equal steps of u
    // do not cover equal distances on a Bézier curve, so a cut by u would make the wave advance
    // unevenly.
    std::vector<double> lengths{0};
    for (int i = 0; i <= Steps; ++i) {
        const double u = double(i) / Steps;
        const double a = 1 - u;
        const QPointF p = a * a * a * p0 + 3 * a * a * u * c1 + 3 * a * u * u * c2 + u * u * u * p1;
        if (!points.empty()) {
            const QPointF d = p - points.back();
            lengths.push_back(lengths.back() + std::hypot(d.x(), d.y()));
        }
        points.push_back(p);
    }
    const double wanted = std::clamp(progress, 0.0, 1.0) * lengths.back();
    QPolygonF part;
    part << points[0];
    for (int i = 1; i < int(points.size()); ++i) {
        if (lengths[i] <= wanted) {
            part << points[i];
            continue;
        }
        // The wanted length ends inside this segment, so a point is interpolated on it and the
        // walk stops. Coinciding points would give a span of 0, which must not be divided by.
        const double span = lengths[i] - lengths[i - 1];
        const double f = span > 0 ? (wanted - lengths[i - 1]) / span : 0;
        part << points[i - 1] + f * (points[i] - points[i - 1]);
        break;
    }
    return part;
}

void paintWaves(QPainter &painter, double W, double H, double t, double s, const QPointF &Z)
{
    // The waves fade in from 0.1 to 0.35 and out from 2.3 to 2.6, while the logo is taking over.
    const double lambda = (1 - iv(t, 2.3, 2.6)) * iv(t, 0.1, 0.35);
    if (lambda <= 0)
        return;
    // A raises the wave out of a flat line, G bends that line into a ring, and J later tightens
    // the ring and smooths out its ripple.
    const double A = co(iv(t, 0.15, 0.9));
    const double G = cio(iv(t, 1.05, 1.75));
    const double J = cio(iv(t, 2.05, 2.55));
    // The ring's radius, shrinking from 0.62 s to 0.279 s. paintRecord computes the same J and N
    // so that the disc stays inside the ring; keep the two in step.
    const double N = 0.62 * s * (1 - 0.55 * J);
    const double omega = 2.2 * t;

    QLinearGradient across(0, 0, W, 0);
    across.setColorAt(0, Orange);
    across.setColorAt(1, Gold);

    for (int k = 0; k < 2; ++k) {
        QPolygonF line;
        line.reserve(201);
        for (int i = 0; i <= 200; ++i) {
            const double r = i / 200.0;
            // The factor sin(Pi * r) is 0 at both ends of the line. As the ring, those ends have
            // angles one full turn apart, so without ripple there they meet and the ring closes.
            double w = (0.6 * std::sin(22 * r + 9 * t + k) + 0.3 * std::sin(47 * r - 13 * t) + 0.4 * std::sin(9 * r + 4 * t))
                * std::sin(Pi * r);
            if (k == 1)
                w *= 0.6;
            const double h = A * H * 0.09 * w;
            // The straight form runs from -20 to W + 20, so its ends lie outside the canvas.
            const QPointF straight(r * (W + 40) - 20, Z.y() + h);
            const double phi = 2 * Pi * r + omega;
            const double rho = 0.35 * h * (1 - J) + N;
            const QPointF ring = Z + rho * QPointF(std::cos(phi), std::sin(phi));
            // Moves each point from its place on the line (G = 0) to its place on the ring (G =
            // 1).
            line << straight + G * (ring - straight);
        }
        // The glow is a wider stroke of the same line, laid down first so that the sharp line
        // stays on top. The gradient is given in canvas coordinates, which the blurred layer
        // shares.
        paintBlurred(painter, QRectF(0, 0, W, H), 8, [&](QPainter &glow) {
            QPen pen(QBrush(across), 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
            glow.setOpacity(0.25 * lambda);
            glow.setPen(pen);
            glow.drawPolyline(line);
        });
        painter.save();
        painter.setOpacity(lambda);
        painter.setPen(QPen(QBrush(across), 3 - 0.8 * G, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(line);
        painter.restore();
    }
}

void paintRecord(QPainter &painter, double t, double s, const QPointF &Z)
{
    // The disc grows from nothing between 1.7 and 1.95, after the ring has formed, and shrinks
    // away again between 2.25 and 2.55.
    const double psi = co(iv(t, 1.7, 1.95)) * (1 - cio(iv(t, 2.25, 2.55)));
    if (psi <= 0)
        return;
    const double J = cio(iv(t, 2.05, 2.55));
    const double N = 0.62 * s * (1 - 0.55 * J);
    const double radius = 0.96 * N * psi;
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Record);
    painter.drawEllipse(Z, radius, radius);
    painter.setBrush(Qt::NoBrush);
    for (int j = 0; j < 9; ++j) {
        // The grooves lie between 0.38 and 0.9 of N * psi, outside the label at 0.3 and inside the
        // rim at 0.96.
        const double groove = N * psi * (0.38 + 0.065 * j);
        painter.setPen(QPen(CanvasGeometry::white( j % 2 == 0 ? 0.06 : 0.09), 1));
        painter.drawEllipse(Z, groove, groove);
    }
    painter.translate(Z);
    // The record turns 3.3 radians per second. With the origin moved to Z the sheen's gradient
    // turns along, whereas the circles drawn here look the same at any angle.
    painter.rotate(3.3 * t * 180 / Pi);
    QLinearGradient sheen(-radius, 0, radius, 0);
    sheen.setColorAt(0.35, CanvasGeometry::white( 0));
    sheen.setColorAt(0.5, CanvasGeometry::white( 0.18 * psi));
    sheen.setColorAt(0.65, CanvasGeometry::white( 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(sheen);
    painter.drawEllipse(QPointF(0, 0), radius, radius);
    painter.setBrush(Orange);
    const double label = 0.3 * N * psi;
    painter.drawEllipse(QPointF(0, 0), label, label);
    painter.restore();
}

void paintLogo(QPainter &painter, double t, double s, const QPointF &Z, double E)
{
    if (iv(t, 2.25, 2.9) <= 0)
        return;
    // The tile grows from 0.6 s to s, passing about 1.04 s on the way because bo overshoots.
    const double T = s * (0.6 + 0.4 * bo(iv(t, 2.3, 2.8)));
    WelcomeAnimationPainter::paintWelcomeTile(painter, Z, T, iv(t, 2.3, 2.55) * E, co(iv(t, 2.35, 2.9)),
                                              iv(t, 2.6, 3.2));
    // Falls from 1 to 0 and drives both crescents: they slide in from opposite sides and turn in
    // opposite directions, coming to rest together at 2.9.
    const double delta = 1 - co(iv(t, 2.25, 2.9));
    const double opacity = iv(t, 2.25, 2.45) * E;
    WelcomeAnimationPainter::paintWelcomeCrescent(painter, Z, 1, QPointF(-0.35 * s * delta, -0.1 * s * delta), T,
                                                  opacity, 2.4 * delta);
    WelcomeAnimationPainter::paintWelcomeCrescent(painter, Z, 2, QPointF(0.35 * s * delta, 0.1 * s * delta), T,
                                                  opacity, -2.4 * delta);
}

void paintShockRings(QPainter &painter, double t, double s, const QPointF &Z, double E)
{
    const std::pair<double, QColor> rings[] = {{0, Orange}, {0.16, Gold}, {0.32, Orange}};
    painter.save();
    painter.setBrush(Qt::NoBrush);
    for (const auto &[delay, colour] : rings) {
        // Each ring lives 0.75 seconds and starts 0.16 after the one before, so the last one is
        // gone at 3.62.
        const double k = iv(t, 2.55 + delay, 3.3 + delay);
        if (k <= 0 || k >= 1)
            continue;
        const double radius = 0.55 * s + 1.4 * s * k;
        painter.setPen(QPen(CanvasGeometry::faded(colour, 0.5 * (1 - k) * E), 3 * (1 - k) + 0.5));
        painter.drawEllipse(Z, radius, radius);
    }
    painter.restore();
}

void paintWordmark(QPainter &painter, double W, double t, double s, const QPointF &Z, double E)
{
    const QString word = QStringLiteral("tallowen");
    // paint repeats this size and yw below to place the greeting under the word, so they have to
    // change together.
    const double Lz = std::max(30.0, 0.075 * W);
    const double overlap = 0.03 * Lz;
    std::vector<WelcomeAnimationPainter::Letter> letters;
    double Y = 0;
    for (const QChar c : word) {
        letters.push_back(WelcomeAnimationPainter::wordmarkLetter(QString(c), Lz));
        Y += letters.back().width;
    }
    // Neighbouring letters overlap by 3 % of the letter size. Eight letters have seven joints,
    // hence one overlap less than letters.
    Y -= (letters.size() - 1) * overlap;
    const double left = W / 2 - Y / 2;
    const double yw = Z.y() + 0.8 * s;

    double x = left;
    for (int j = 0; j < int(letters.size()); ++j) {
        const WelcomeAnimationPainter::Letter &letter = letters[j];
        const double wj = letter.width;
        // Each letter is first three dancing bars, rising for 0.3 seconds and later sinking again,
        // 0.05 later for every letter. The first letter starts to show at 2.95, just before its
        // bars begin to sink at 3.0.
        const double eta = iv(t, 2.6 + 0.05 * j, 2.9 + 0.05 * j) * (1 - iv(t, 3.0 + 0.05 * j, 3.3 + 0.05 * j));
        if (eta > 0) {
            painter.save();
            painter.setPen(Qt::NoPen);
            for (int l = 0; l < 3; ++l) {
                const double height = (0.7 * std::abs(std::sin(1.7 * j + 12 * t + 2.1 * l)) + 0.3) * Lz * eta;
                // The bars share a foot at yw + 0.38 Lz and grow upwards from it.
                const QRectF bar(x + l * wj / 3 + 0.05 * wj, yw + 0.38 * Lz - height, wj / 4, height);
                painter.setBrush(CanvasGeometry::faded(l == 1 ? Gold : Orange, 0.85 * E));
                painter.drawRoundedRect(bar, wj / 8, wj / 8);
            }
            painter.restore();
        }
        const double kappa = co(iv(t, 2.95 + 0.05 * j, 3.3 + 0.05 * j));
        if (kappa > 0) {
            painter.save();
            // The clip's top edge climbs by 1.1 Lz as kappa goes to 1, uncovering the letter from
            // below, while the letter itself rises by 0.25 Lz. The extra 4 px on each side leave
            // room for glyphs wider than their advance.
            painter.setClipRect(QRectF(x - 4, yw + 0.45 * Lz - 1.1 * Lz * kappa, wj + 8, 1.2 * Lz));
            const QPointF topLeft(x, yw - letter.lineHeight / 2 + 0.25 * Lz * (1 - kappa));
            // Receives the left edge and width of the whole word, so that one gradient runs
            // through all letters instead of starting afresh in each.
            WelcomeAnimationPainter::paintWordmarkLetter(painter, letter, topLeft, left, Y, E);
            painter.restore();
        }
        x += wj - overlap;
    }
}

} // namespace

WelcomeAnimationPainter::WelcomeAnimationPainter(QQuickItem *parent)
    : PainterItem(parent)
{
}

void WelcomeAnimationPainter::setTime(double time)
{
    if (setInput(m_time, time))
        Q_EMIT timeChanged();
}

void WelcomeAnimationPainter::setName(const QString &name)
{
    if (setInput(m_name, name))
        Q_EMIT nameChanged();
}

QString WelcomeAnimationPainter::greetingText(const QString &name)
{
    return name.isEmpty() ? QStringLiteral("Welcome to Tallowen") : QStringLiteral("Welcome to Tallowen, ") + name;
}

WelcomeAnimationPainter::Letter WelcomeAnimationPainter::wordmarkLetter(const QString &letter, double size)
{
    Letter laidOut;
    laidOut.text = letter;
    // Pixel sizes are whole numbers and must be above 0, so the font is rounded while lineHeight
    // below keeps the exact size.
    laidOut.font.setPixelSize(std::max(1, int(std::round(size))));
    laidOut.font.setWeight(QFont::Black);
    laidOut.font.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    const QFontMetricsF metrics(laidOut.font);
    laidOut.width = metrics.horizontalAdvance(letter);
    laidOut.lineHeight = 1.1 * size;
    laidOut.ascent = metrics.ascent();
    laidOut.descent = metrics.descent();
    return laidOut;
}

void WelcomeAnimationPainter::paintWordmarkLetter(QPainter &painter, const Letter &letter, const QPointF &topLeft,
                                                  double wordLeft, double wordWidth, double opacity)
{
    // The glyph sits in the middle of its line box, as a line of that height would place it.
    const double baseline = topLeft.y() + (letter.lineHeight - (letter.ascent + letter.descent)) / 2 + letter.ascent;
    QPainterPath glyph;
    glyph.addText(QPointF(topLeft.x(), baseline), letter.font, letter.text);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    // A gradient needs some width to run across; without it the letter is filled in plain orange.
    if (wordWidth > 1) {
        QLinearGradient across(wordLeft, 0, wordLeft + wordWidth, 0);
        across.setColorAt(0, CanvasGeometry::faded(Orange, opacity));
        across.setColorAt(1, CanvasGeometry::faded(Gold, opacity));
        painter.setBrush(across);
    } else {
        painter.setBrush(CanvasGeometry::faded(Orange, opacity));
    }
    painter.drawPath(glyph);
    painter.restore();
}

void WelcomeAnimationPainter::paintWelcomeTile(QPainter &painter, const QPointF &centre, double size, double opacity,
                                               double blobGrowth, double waveProgress)
{
    if (opacity <= 0 || size <= 0)
        return;
    // The tile is designed on a grid of 150 units, and all fixed coordinates below are in those
    // units.
    const double scale = size / 150.0;
    const QPointF corner = centre - QPointF(size / 2, size / 2);
    const QPainterPath square = tileSquare();

    // The shadow: the tile 12 grid units lower, blurred by 24 of them.
    const double sigma = 24 * scale;
    // Must come before the painter is moved and scaled to the tile, because the area and sigma are
    // given in canvas units.
    paintBlurred(painter, QRectF(corner, QSizeF(size, size)).translated(0, 12 * scale), sigma, [&](QPainter &shadow) {
        shadow.translate(corner + QPointF(0, 12 * scale));
        shadow.scale(scale, scale);
        shadow.fillPath(square, CanvasGeometry::faded(Orange, 0.22 * opacity));
    });

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.translate(corner);
    painter.scale(scale, scale);
    // A second save, so that the clip ends before the border is drawn and does not cut into its
    // stroke.
    painter.save();
    painter.setClipPath(square);
    painter.fillPath(square, CanvasGeometry::faded(QColor(0xFB, 0xF7, 0xF1), opacity));
    painter.setPen(Qt::NoPen);
    const double blob = 60 * std::max(0.0, blobGrowth);
    painter.setBrush(CanvasGeometry::faded(QColor(0xFA, 0xCC, 0xD6), 0.85 * opacity));
    painter.drawEllipse(QPointF(25, 30), blob, blob);
    painter.setBrush(CanvasGeometry::faded(QColor(0xDB, 0xD3, 0xF6), 0.85 * opacity));
    painter.drawEllipse(QPointF(135, 125), blob, blob);
    if (waveProgress > 0) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(CanvasGeometry::white( 0.85 * opacity), 3, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
        painter.drawPolyline(wavePart(waveProgress));
    }
    painter.restore();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(CanvasGeometry::faded(QColor(0xEA, 0xDF, 0xD0), opacity), 1));
    // Inset by half the 1-unit pen, so that the stroke's outer side falls on the tile's edge.
    painter.drawRoundedRect(QRectF(0.5, 0.5, 149, 149), 33.5, 33.5);
    painter.restore();
}

void WelcomeAnimationPainter::paintWelcomeCrescent(QPainter &painter, const QPointF &centre, int which,
                                                   const QPointF &offset, double size, double opacity, double turn)
{
    if (opacity <= 0 || size <= 0)
        return;
    // A crescent is a disc of radius 26 with a slightly shifted disc of radius 23 cut out. Any
    // value of which other than 1 gives the second, golden one.
    const QPointF outer = which == 1 ? QPointF(70, 52) : QPointF(80, 98);
    const QPointF cut = which == 1 ? QPointF(83, 47) : QPointF(67, 103);
    QPainterPath disc;
    disc.addEllipse(outer, 26, 26);
    QPainterPath bite;
    bite.addEllipse(cut, 23, 23);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.translate(centre - QPointF(size / 2, size / 2) + offset);
    painter.scale(size / 150.0, size / 150.0);
    // Turns the crescent about the centre of its own disc and not about the corner of the tile.
    painter.translate(outer);
    painter.rotate(turn * 180 / Pi);
    painter.translate(-outer);
    painter.fillPath(disc.subtracted(bite), CanvasGeometry::faded(which == 1 ? Orange : Gold, opacity));
    painter.restore();
}

void WelcomeAnimationPainter::paint(QPainter &painter, const QSizeF &size, double t, const QString &name)
{
    const double W = size.width();
    const double H = size.height();
    // Nothing is drawn at time 0 or from Duration on; the negated comparison turns away NaN as
    // well.
    if (W <= 0 || H <= 0 || !(t > 0) || t >= Duration)
        return;
    const double s = std::min(W, H) / 4;
    const QPointF Z(W / 2, 0.42 * H);
    // The closing fade, from 3.85 to 4.4. Waves and record are not given E because their own
    // windows have closed by 2.6.
    const double F = cio(iv(t, 3.85, 4.4));
    const double E = 1 - F;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);

    QRadialGradient backdrop(Z, 0.9 * std::min(W, H));
    const double ground = co(iv(t, 0, 0.4)) * E;
    backdrop.setColorAt(0, CanvasGeometry::faded(QColor(0xFF, 0xF4, 0xE6), ground));
    backdrop.setColorAt(0.5, CanvasGeometry::faded(QColor(0xFB, 0xED, 0xE6), ground));
    backdrop.setColorAt(1, CanvasGeometry::faded(QColor(0xEC, 0xE6, 0xFA), ground));
    painter.fillRect(QRectF(0, 0, W, H), backdrop);

    paintWaves(painter, W, H, t, s, Z);
    paintRecord(painter, t, s, Z);

    // From here on the scene drifts up as it fades.
    painter.translate(0, -30 * F);
    paintLogo(painter, t, s, Z, E);
    paintShockRings(painter, t, s, Z, E);
    paintWordmark(painter, W, t, s, Z, E);

    const double gamma = iv(t, 3.35, 3.7);
    if (gamma > 0) {
        const double Lz = std::max(30.0, 0.075 * W);
        const double yw = Z.y() + 0.8 * s;
        QFont font;
        font.setPixelSize(std::max(1, int(std::round(std::max(14.0, 0.016 * W)))));
        font.setWeight(QFont::Bold);
        font.setLetterSpacing(QFont::AbsoluteSpacing, 0.2);
        painter.setFont(font);
        painter.setPen(CanvasGeometry::faded(GreetingGrey, E * gamma));
        // The greeting rises its last 10 px while it fades in.
        const double top = yw + 0.75 * Lz + 10 * (1 - co(gamma));
        painter.drawText(QRectF(0, top, W, 2 * QFontMetricsF(font).height()), Qt::AlignHCenter | Qt::AlignTop,
                         greetingText(name));
    }
    painter.restore();
}
