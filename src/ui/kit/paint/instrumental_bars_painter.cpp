#include "ui/kit/paint/instrumental_bars_painter.h"

#include <QLinearGradient>
#include <QPainter>

#include <cmath>
#include <numbers>

InstrumentalBarsPainter::InstrumentalBarsPainter(QQuickItem *parent)
    : PainterItem(parent)
{
}

void InstrumentalBarsPainter::setPhase(double phase)
{
    if (setInput(m_phase, phase))
        Q_EMIT inputsChanged();
}

void InstrumentalBarsPainter::setAccent(const QColor &accent)
{
    if (setInput(m_accent, accent))
        Q_EMIT inputsChanged();
}

void InstrumentalBarsPainter::setPlaying(bool playing)
{
    if (setInput(m_playing, playing))
        Q_EMIT inputsChanged();
}

double InstrumentalBarsPainter::level(int bar, double phase, bool playing)
{
    if (!playing)
        return 0.15;
    return 0.5 + 0.5 * std::sin(2 * std::numbers::pi * (0.19 * bar + 2 * phase) * (1 + 0.13 * bar));
}

void InstrumentalBarsPainter::paint(QPainter &painter, const QSizeF &size, double phase, const QColor &accent,
                                    bool playing)
{
    const double h = size.height();
    const double m = size.width() / 8.5;
    QLinearGradient fill(QPointF(0, h), QPointF(0, 0));
    fill.setColorAt(0, accent);
    fill.setColorAt(1, Qt::white);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    for (int j = 0; j < 5; ++j) {
        const double b = (0.22 + 0.78 * level(j, phase, playing)) * h;
        painter.drawRoundedRect(QRectF(1.7 * m * j, h - b, m, b), m / 2, m / 2);
    }
    painter.restore();
}
