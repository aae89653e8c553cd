#include "ui/kit/aurora/ambient_strands_painter.h"

#include "ui/kit/aurora/ambient_strand_table.h"
#include "ui/kit/aurora/aurora_uniforms.h"
#include "ui/kit/theme/app_theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <numbers>

AmbientStrandsPainter::AmbientStrandsPainter(QQuickItem *parent)
    : PainterItem(parent)
{
}

void AmbientStrandsPainter::setTheme(AppTheme *theme)
{
    if (setInput(m_theme, theme))
        Q_EMIT themeChanged();
}

void AmbientStrandsPainter::setTime(double time)
{
    if (setInput(m_time, time))
        Q_EMIT timeChanged();
}

void AmbientStrandsPainter::setIntensity(double intensity)
{
    if (setInput(m_intensity, intensity))
        Q_EMIT intensityChanged();
}

void AmbientStrandsPainter::paintContent(QPainter &painter, const QSizeF &size)
{
    if (m_theme)
        paint(painter, size, *m_theme, m_time, m_intensity);
}

int AmbientStrandsPainter::ribbonLineCount(double intensity)
{
    const double n = std::round(34 * intensity);
    return std::isnan(n) ? 8 : int(std::clamp(n, 8.0, 34.0));
}

void AmbientStrandsPainter::paint(QPainter &painter, const QSizeF &size, const AppTheme &theme, double t, double intensity)
{
    const double w = size.width();
    const double h = size.height();
    if (!(w > 0) || !(h > 0))
        return;
    painter.save();
    painter.fillRect(QRectF(0, 0, w, h), theme.baseColour());
    const QList<QColor> palette = theme.palette();
    if (palette.isEmpty()) {
        painter.restore();
        return;
    }

    painter.setPen(Qt::NoPen);
    const auto &strands = AmbientStrandTable::strands();
    for (int j = 0; j < int(strands.size()); ++j) {
        const auto &strand = strands[j];
        const bool own = j < palette.size();
        const QColor colour = own ? palette.at(j) : AuroraUniforms::towardBlack(palette.first(), 0.14);
        const double peak = own ? 0.85 : 0.45;
        const double r = strand.size * std::max(w, h) * 0.62;
        const double c = AuroraUniforms::wrapped(strand.x0 + strand.drift * t) * w;
        const double cy = (strand.y0 + 0.025 * std::sin(strand.phase + 0.18 * t)) * h;
        for (const double offset : {-w, 0.0, w}) {
            const double x = offset + c;
            if (x + 1.5 * r < 0 || x - 1.5 * r > w)
                continue;
            QColor inner = colour;
            inner.setAlphaF(float(peak));
            QColor middle = colour;
            middle.setAlphaF(float(0.45 * peak));
            QColor rim = colour;
            rim.setAlphaF(0);
            QRadialGradient gradient(QPointF(0, 0), r);
            gradient.setColorAt(0, inner);
            gradient.setColorAt(0.45, middle);
            gradient.setColorAt(1, rim);
            painter.save();
            painter.translate(x, cy);
            painter.scale(1.45, 1.0);
            painter.setBrush(gradient);
            painter.drawEllipse(QPointF(0, 0), r, r);
            painter.restore();
        }
    }

    if (!theme.ribbons()) {
        painter.restore();
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    const QColor deep = AuroraUniforms::towardBlack(palette.first(), 0.22);
    const int n = ribbonLineCount(intensity);
    const double step = std::max(6.0, w / 220);
    QList<double> xs;
    for (double x = -step; x <= w + step; x += step)
        xs << x;

    struct Ribbon {
        double centre, amp1, amp2, freq1, freq2, phase, thick;
    };
    const Ribbon ribbons[2] = {
        {0.38 * h, 0.075 * h, 0.035 * h, 1.0, 2.2, 0.0, 0.12 * h},
        {0.68 * h, 0.06 * h, 0.045 * h, 1.3, 2.7, 1.9, 0.10 * h},
    };
    constexpr double pi = std::numbers::pi;
    const double strokeWidth = 34.0 / n * 1.25 + 0.4;
    for (const Ribbon &ribbon : ribbons) {
        QList<double> ys;
        QList<double> ths;
        for (const double x : xs) {
            ys << ribbon.centre + ribbon.amp1 * std::sin(ribbon.freq1 * 2 * pi * x / w + ribbon.phase + 0.16 * t)
                    + ribbon.amp2 * std::sin(ribbon.freq2 * 2 * pi * x / w + 1.7 * ribbon.phase - 0.11 * t);
            ths << ribbon.thick * (0.28 + 0.72 * (std::sin(3.2 * pi * x / w + ribbon.phase + 0.09 * t) + 1) / 2);
        }
        for (int i = 0; i < n; ++i) {
            const double u = n > 1 ? double(i) / (n - 1) : 0.0;
            QPainterPath line;
            for (qsizetype k = 0; k < xs.size(); ++k) {
                const QPointF point(xs[k], ys[k] - ths[k] / 2 + ths[k] * u);
                if (k == 0)
                    line.moveTo(point);
                else
                    line.lineTo(point);
            }
            double a = 0.62 * std::pow(1 - u, 2.4);
            if (i == 0)
                a += 0.3;
            if (a > 0.01) {
                QColor white(255, 255, 255);
                white.setAlphaF(float(std::min(a, 1.0)));
                painter.setPen(QPen(white, strokeWidth));
                painter.drawPath(line);
            }
            const double g = 0.28 * std::exp(-std::pow((u - 0.93) / 0.07, 2));
            if (g > 0.01) {
                QColor glow = deep;
                glow.setAlphaF(float(g));
                painter.setPen(QPen(glow, strokeWidth));
                painter.drawPath(line);
            }
        }
    }
    painter.restore();
}
