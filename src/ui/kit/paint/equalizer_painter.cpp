#include "ui/kit/paint/equalizer_painter.h"

#include <QPainter>

#include <cmath>
#include <numbers>

EqualizerPainter::EqualizerPainter(QQuickItem *parent)
    : PainterItem(parent)
{
}

void EqualizerPainter::setPhase(double phase)
{
    if (setInput(m_phase, phase))
        Q_EMIT inputsChanged();
}

void EqualizerPainter::setAnimating(bool animating)
{
    if (setInput(m_animating, animating))
        Q_EMIT inputsChanged();
}

void EqualizerPainter::setAccent(const QColor &accent)
{
    if (setInput(m_accent, accent))
        Q_EMIT inputsChanged();
}

double EqualizerPainter::level(int bar, double phase, bool animating)
{
    if (!animating)
        return 0.25;
    return 0.35 + 0.65 * (0.5 + 0.5 * std::sin(2 * std::numbers::pi * (0.27 * bar + 2 * phase) * (1 + 0.25 * bar)));
}

void EqualizerPainter::paint(QPainter &painter, const QSizeF &size, double phase, bool animating, const QColor &accent)
{
    const double w = size.width();
    const double h = size.height();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(accent, 3, Qt::SolidLine, Qt::RoundCap));
    for (int j = 0; j < 4; ++j) {
        const double x = 1.5 + j * (w - 3) / 3;
        painter.drawLine(QPointF(x, h - 1.5), QPointF(x, h - 1.5 - level(j, phase, animating) * (h - 3)));
    }
    painter.restore();
}
