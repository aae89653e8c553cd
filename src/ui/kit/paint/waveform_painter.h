#pragma once

#include "ui/kit/paint/painter_item.h"

#include <QList>

#include <optional>

// The now-playing seek bar: one vertical bar per height, tinted up to the play position, lit up to
// the pointer and marked at it. A negative marker fraction means no pointer.
class WaveformPainter : public PainterItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<double> heights READ heights WRITE setHeights NOTIFY inputsChanged)
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY inputsChanged)
    Q_PROPERTY(double markerFraction READ markerFraction WRITE setMarkerFraction NOTIFY inputsChanged)
    Q_PROPERTY(QColor accent READ accent WRITE setAccent NOTIFY inputsChanged)
    Q_PROPERTY(bool loading READ loading WRITE setLoading NOTIFY inputsChanged)

public:
    explicit WaveformPainter(QQuickItem *parent = nullptr);

    QList<double> heights() const { return m_heights; }
    void setHeights(const QList<double> &heights);
    double value() const { return m_value; }
    void setValue(double value);
    double markerFraction() const { return m_markerFraction; }
    void setMarkerFraction(double fraction);
    QColor accent() const { return m_accent; }
    void setAccent(const QColor &accent);
    bool loading() const { return m_loading; }
    void setLoading(bool loading);

    static double strokeWidth(double width, qsizetype barCount);
    // The colour of bar j of n.
    static QColor barColour(qsizetype bar, qsizetype barCount, double value, std::optional<double> marker,
                            const QColor &accent, bool loading);
    static void paint(QPainter &painter, const QSizeF &size, const QList<double> &heights, double value,
                      std::optional<double> marker, const QColor &accent, bool loading);

Q_SIGNALS:
    void inputsChanged();

protected:
    void paintContent(QPainter &painter, const QSizeF &size) override;

private:
    QList<double> m_heights;
    double m_value = 0;
    double m_markerFraction = -1;
    QColor m_accent = QColor(0xE2, 0xAB, 0x56);
    bool m_loading = false;
};
