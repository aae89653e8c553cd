#pragma once

#include "ui/kit/paint/painter_item.h"

// The equaliser badge: four round-capped bars that dance while animating and rest low otherwise.
class EqualizerPainter : public PainterItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double phase READ phase WRITE setPhase NOTIFY inputsChanged)
    Q_PROPERTY(bool animating READ animating WRITE setAnimating NOTIFY inputsChanged)
    Q_PROPERTY(QColor accent READ accent WRITE setAccent NOTIFY inputsChanged)

public:
    explicit EqualizerPainter(QQuickItem *parent = nullptr);

    double phase() const { return m_phase; }
    void setPhase(double phase);
    bool animating() const { return m_animating; }
    void setAnimating(bool animating);
    QColor accent() const { return m_accent; }
    void setAccent(const QColor &accent);

    // The level 0..1 of bar j at loop phase s.
    static double level(int bar, double phase, bool animating);
    static void paint(QPainter &painter, const QSizeF &size, double phase, bool animating, const QColor &accent);

Q_SIGNALS:
    void inputsChanged();

protected:
    void paintContent(QPainter &painter, const QSizeF &size) override { paint(painter, size, m_phase, m_animating, m_accent); }

private:
    double m_phase = 0;
    bool m_animating = false;
    QColor m_accent = QColor(0xE2, 0xAB, 0x56);
};
