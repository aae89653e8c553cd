/*
 * Draws one vertical line per height, centred on the middle of the item, with a colour that
 * barColour picks from the bar's place relative to the play position and the marker. The item
 * stores the marker as a plain number, and paintContent turns it into an optional before calling
 * the static paint.
 */
#include "ui/kit/paint/waveform_painter.h"

#include "ui/kit/paint/canvas_geometry.h"

#include <QPainter>

#include <algorithm>

WaveformPainter::WaveformPainter(QQuickItem *parent)
    : PainterItem(parent)
{
}

void WaveformPainter::setHeights(const QList<double> &heights)
{
    if (setInput(m_heights, heights))
        Q_EMIT inputsChanged();
}

void WaveformPainter::setValue(double value)
{
    if (setInput(m_value, value))
        Q_EMIT inputsChanged();
}

void WaveformPainter::setMarkerFraction(double fraction)
{
    if (setInput(m_markerFraction, fraction))
        Q_EMIT inputsChanged();
}

void WaveformPainter::setAccent(const QColor &accent)
{
    if (setInput(m_accent, accent))
        Q_EMIT inputsChanged();
}

void WaveformPainter::setLoading(bool loading)
{
    if (setInput(m_loading, loading))
        Q_EMIT inputsChanged();
}

void WaveformPainter::paintContent(QPainter &painter, const QSizeF &size)
{
    // A fraction of exactly 0 is still a marker, at the left edge.
    paint(painter, size, m_heights, m_value, m_markerFraction >= 0 ? std::optional<double>(m_markerFraction) : std::nullopt,
          m_accent, m_loading);
}

double WaveformPainter::strokeWidth(double width, qsizetype barCount)
{
    // The stroke takes 56 % of a bar's slot: 100 bars in 560 px get 3.1 px each. At 300 bars that
    // would be about 1 px, so the floor of 2 applies.
    return barCount > 0 ? std::max(2.0, 0.56 * width / double(barCount)) : 2.0;
}

QColor WaveformPainter::barColour(qsizetype bar, qsizetype barCount, double value, std::optional<double> marker,
                                  const QColor &accent, bool loading)
{
    // A bar counts by its centre: with 10 bars, bar 4 sits at 0.45 and turns to the played colour
    // once value reaches that.
    const double f = (bar + 0.5) / double(barCount);
    if (f <= value) {
        // Most tinted where the song began, white at the play position.
        const double vm = std::max(value, 0.001);
        // At value 0.5 the first of 10 bars (f = 0.05) gets a tint of 0.495, and a bar right at
        // the play position gets none.
        return CanvasGeometry::mix(Qt::white, accent, 0.55 * (1 - f / vm));
    }
    if (marker && f <= *marker)
        return CanvasGeometry::white(0.5);
    return CanvasGeometry::white(loading ? 0.16 : 0.26);
}

void WaveformPainter::paint(QPainter &painter, const QSizeF &size, const QList<double> &heights, double value,
                            std::optional<double> marker, const QColor &accent, bool loading)
{
    const double w = size.width();
    const double h = size.height();
    const qsizetype n = heights.size();
    const double sw = strokeWidth(w, n);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (qsizetype j = 0; j < n; ++j) {
        const double x = w / double(n) * (j + 0.5);
        // Round caps add sw / 2 at each end, hence h - sw: with h = 40 and sw = 4, a height of 1
        // gives half = 18 and the caps reach exactly 0 and 40.
        const double half = heights[j] * (h - sw) / 2;
        painter.setPen(QPen(barColour(j, n, value, marker, accent, loading), sw, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(x, h / 2 - half), QPointF(x, h / 2 + half));
    }
    // Drawn after the bars so that it lies over them; it shows even when there are no heights.
    if (marker) {
        painter.setPen(QPen(Qt::white, 2));
        painter.drawLine(QPointF(w * *marker, 0), QPointF(w * *marker, h));
    }
    painter.restore();
}
