#include "ui/kit/paint/section_art_painter.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr quint64 Modulus = 2147483647; // 2^31 - 1
constexpr quint64 Multiplier = 48271;

// Seeds are never negative; a stray negative one is read by its magnitude, without overflow.
quint64 magnitudeOf(qint64 seed)
{
    return seed < 0 ? quint64(-(seed + 1)) + 1 : quint64(seed);
}
}

SectionArtPainter::SectionArtPainter(QQuickItem *parent)
    : PainterItem(parent)
{
}

void SectionArtPainter::setSeed(qint64 seed)
{
    if (setInput(m_seed, seed))
        Q_EMIT seedChanged();
}

void SectionArtPainter::setShape(Shape shape)
{
    if (setInput(m_shape, shape))
        Q_EMIT shapeChanged();
}

void SectionArtPainter::setIntensity(double intensity)
{
    if (setInput(m_intensity, intensity))
        Q_EMIT intensityChanged();
}

QString SectionArtPainter::shapeText(Shape shape)
{
    return shape == Card ? QStringLiteral("_ArtShape.card") : QStringLiteral("_ArtShape.tile");
}

quint32 SectionArtPainter::generatorStart(qint64 seed)
{
    // 1 .. modulus - 1: a start of the modulus itself would be 0 and stay 0 for ever.
    return quint32(magnitudeOf(seed) % (Modulus - 1) + 1);
}

quint32 SectionArtPainter::generatorStep(quint32 state)
{
    return quint32(quint64(state) * Multiplier % Modulus);
}

void SectionArtPainter::paint(QPainter &painter, const QSizeF &size, qint64 seed, Shape shape, double m)
{
    const double w = size.width();
    const double h = size.height();
    if (w <= 0 || h <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);

    const bool card = shape == Card;
    const double d = card ? h - 36 : 108;
    const QPointF centre = card ? QPointF(w + 14 - d / 2, h / 2) : QPointF(w - 38, h - 40);
    const double ringStep = card ? 30 : 22;
    painter.setBrush(Qt::NoBrush);
    for (int j = 0; j < 6; ++j) {
        const double radius = 0.66 * d + 6 * m + j * (ringStep + 3 * m);
        const double opacity = std::clamp((0.24 - 0.036 * j) * (0.35 * m + 0.75), 0.0, 1.0);
        if (radius <= 0)
            continue;
        QColor white(Qt::white);
        white.setAlphaF(float(opacity));
        painter.setPen(QPen(white, 1.3));
        painter.drawEllipse(centre, radius, radius);
    }

    const double bandTop = card ? 0.27 * h : h - 56;
    const double bandBottom = card ? 0.73 * h : h - 14;
    const double x0 = card ? 0.3 * w : 16;
    const double room = card ? 0.7 * w - 4 - d : w - 120;
    if (room >= 30) {
        const int count = int(std::floor(room / 7));
        const double band = bandBottom - bandTop;
        const double frequency = double(magnitudeOf(seed) % 5) * 0.45 + 1.6;
        const double phase = double(magnitudeOf(seed) % 7) * 0.9;
        quint32 state = generatorStart(seed);
        painter.setPen(Qt::NoPen);
        for (int j = 0; j < count; ++j) {
            state = generatorStep(state);
            const double wave = 0.7 * std::abs(std::sin(std::numbers::pi * frequency * j / count + phase)) + 0.3;
            const double noise = 0.5 + 0.5 * double(state % 1000) / 1000.0;
            const double height = std::max(4.0, wave * band * noise * (0.34 * m + 0.66));
            const double opacity = std::clamp(std::min(1.0, 2.4 * j / count) * (0.22 * m + 0.3), 0.0, 1.0);
            QColor white(Qt::white);
            white.setAlphaF(float(opacity));
            painter.setBrush(white);
            const double centreX = x0 + 7.0 * j;
            const double centreY = (bandTop + bandBottom) / 2;
            painter.drawRoundedRect(QRectF(centreX - 1.7, centreY - height / 2, 3.4, height), 1.7, 1.7);
        }
    }
    painter.restore();
}
