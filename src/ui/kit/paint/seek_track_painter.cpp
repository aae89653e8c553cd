#include "ui/kit/paint/seek_track_painter.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

SeekTrackPainter::SeekTrackPainter(QQuickItem *parent)
    : PainterItem(parent)
{
}

void SeekTrackPainter::setValue(double value)
{
    if (setInput(m_value, value))
        Q_EMIT inputsChanged();
}

void SeekTrackPainter::setEmphasis(double emphasis)
{
    if (setInput(m_emphasis, emphasis))
        Q_EMIT inputsChanged();
}

void SeekTrackPainter::setLoading(bool loading)
{
    if (setInput(m_loading, loading))
        Q_EMIT inputsChanged();
}

void SeekTrackPainter::setHoverFraction(double fraction)
{
    if (setInput(m_hoverFraction, fraction))
        Q_EMIT inputsChanged();
}

void SeekTrackPainter::paintContent(QPainter &painter, const QSizeF &size)
{
    paint(painter, size, m_value, m_emphasis, m_loading,
          m_hoverFraction >= 0 ? std::optional<double>(m_hoverFraction) : std::nullopt);
}

void SeekTrackPainter::paint(QPainter &painter, const QSizeF &size, double value, double emphasis, bool loading,
                             std::optional<double> hoverFraction)
{
    const double t = 2 * emphasis + 4;
    const double y = size.height() / 2;
    const double x0 = t / 2;
    const double x1 = size.width() - t / 2;
    const auto line = [&](double from, double to, const QBrush &brush) {
        painter.setPen(QPen(brush, t, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(from, y), QPointF(to, y));
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    line(x0, x1, QColor(0xE9, 0xE1, 0xD5));
    if (hoverFraction && emphasis > 0) {
        QColor preview(0xE2, 0xAB, 0x56);
        preview.setAlphaF(float(std::clamp(0.25 * emphasis, 0.0, 1.0)));
        line(x0, x0 + (x1 - x0) * *hoverFraction, preview);
    }
    const double g = x0 + (x1 - x0) * value;
    if (value > 0) {
        QLinearGradient progress(QPointF(x0, y), QPointF(std::max(x0 + 1, g), y));
        progress.setColorAt(0, QColor(0xED, 0xBE, 0x6E));
        progress.setColorAt(1, QColor(0xE2, 0xAB, 0x56));
        line(x0, std::max(x0 + 0.01, g), progress);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    const double outer = 3.5 * emphasis + 4.5;
    painter.drawEllipse(QPointF(g, y), outer, outer);
    painter.setBrush(loading ? QColor(0x7E, 0x7A, 0x70) : QColor(0xE2, 0xAB, 0x56));
    const double inner = 3.5 * emphasis + 3;
    painter.drawEllipse(QPointF(g, y), inner, inner);
    painter.restore();
}
