/*
 * Samples a sine curve across the given width into a polyline and strokes it with a left-to-right
 * gradient. Each setter stores its value through setInput and emits its signal only when that
 * returns true. The static paint takes everything it needs as arguments, so it can draw without an
 * item.
 */
#include "ui/kit/paint/sidebar_wave_painter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

SidebarWavePainter::SidebarWavePainter(QQuickItem *parent)
    : PainterItem(parent)
{
}

void SidebarWavePainter::setPhase(double phase)
{
    if (setInput(m_phase, phase))
        Q_EMIT phaseChanged();
}

void SidebarWavePainter::setAmplitude(double amplitude)
{
    if (setInput(m_amplitude, amplitude))
        Q_EMIT amplitudeChanged();
}

void SidebarWavePainter::paint(QPainter &painter, const QSizeF &size, double phase, double amplitude)
{
    const double w = size.width();
    const double h = size.height();
    if (w <= 0 || h <= 0)
        return;
    constexpr double pi = std::numbers::pi;
    QPainterPath path;
    // l runs from 0 to pi, so sin(l) pins both ends to mid-height. At phase 0.25 and amplitude 1
    // the middle point (j = 20) lies at 0.9 h; a whole step of phase gives the same curve again.
    for (int j = 0; j <= 40; ++j) {
        const double l = pi * j / 40.0;
        const QPointF point(j * w / 40.0, h / 2 + std::sin(4 * l + 2 * pi * phase) * 0.4 * h * amplitude * std::sin(l));
        if (j == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    QLinearGradient gradient(0, 0, w, 0);
    gradient.setColorAt(0, QColor(0xE8, 0x89, 0x6F));
    gradient.setColorAt(1, QColor(0xE2, 0xAB, 0x56));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QBrush(gradient), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
    painter.restore();
}
