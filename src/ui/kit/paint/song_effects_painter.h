#pragma once

#include "ui/kit/paint/painter_item.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QVariantList>

// The song effects over the now-playing overlay: needles sweeping along arcs and blooms of rings,
// each fading where it comes near the overlay's content (the keep-out rectangles). Every change of
// the layer time repaints.
class SongEffectsPainter : public PainterItem
{
    Q_OBJECT
    QML_ELEMENT
    // The layer's clock in seconds.
    Q_PROPERTY(double time READ time WRITE setTime NOTIFY inputsChanged)
    // Maps with kind ("needles" or "blooms"), start, life, x, y, radius, and for a needle
    // startAngle and endAngle (radians).
    Q_PROPERTY(QVariantList effects READ effects WRITE setEffects NOTIFY inputsChanged)
    Q_PROPERTY(QColor accent READ accent WRITE setAccent NOTIFY inputsChanged)
    Q_PROPERTY(QList<QRectF> keepOut READ keepOut WRITE setKeepOut NOTIFY inputsChanged)

public:
    enum class Kind { Needles, Blooms };

    struct Effect
    {
        Kind kind = Kind::Blooms;
        double start = 0;
        double life = 1;
        QPointF centre;
        double radius = 0;
        double startAngle = 0;
        double endAngle = 0;
    };

    explicit SongEffectsPainter(QQuickItem *parent = nullptr);

    double time() const { return m_time; }
    void setTime(double seconds);
    QVariantList effects() const { return m_effectMaps; }
    void setEffects(const QVariantList &effects);
    QColor accent() const { return m_accent; }
    void setAccent(const QColor &accent);
    QList<QRectF> keepOut() const { return m_keepOut; }
    void setKeepOut(const QList<QRectF> &rectangles);

    // 0 inside a rectangle, rising to 1 at 60 px from the nearest one; 1 without rectangles.
    static double panelClearance(const QPointF &point, const QList<QRectF> &rectangles);
    // About one segment per 30 px of arc, never fewer than 4.
    static int arcSegmentCount(double radius, double sweep);
    // One arc as short segments, each faded by its clearance; returns how many were stroked.
    static int fadedArc(QPainter &painter, const QSizeF &size, const QPointF &centre, const QColor &colour, QPen pen,
                        double radius, double startAngle, double endAngle, double opacity, double strokeWidth,
                        const QList<QRectF> &keepOut);
    // How strongly an effect shows at the fraction f of its life: in over 12 %, out over 22 %.
    static double strength(double f);
    static double ease(double x);
    static Effect effectFrom(const QVariantMap &map);
    static void paint(QPainter &painter, const QSizeF &size, double now, const QList<Effect> &effects,
                      const QColor &accent, const QList<QRectF> &keepOut);

Q_SIGNALS:
    void inputsChanged();

protected:
    void paintContent(QPainter &painter, const QSizeF &size) override
    {
        paint(painter, size, m_time, m_effects, m_accent, m_keepOut);
    }

private:
    double m_time = 0;
    QVariantList m_effectMaps;
    QList<Effect> m_effects;
    QColor m_accent = QColor(0xE2, 0xAB, 0x56);
    QList<QRectF> m_keepOut;
};
