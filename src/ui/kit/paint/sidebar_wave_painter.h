#pragma once

#include "ui/kit/paint/painter_item.h"

// The small sound wave beside the sidebar's logo: two periods of a carrier under a sine envelope,
// scrolling with the phase and flat at amplitude 0.
class SidebarWavePainter : public PainterItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double phase READ phase WRITE setPhase NOTIFY phaseChanged)
    Q_PROPERTY(double amplitude READ amplitude WRITE setAmplitude NOTIFY amplitudeChanged)

public:
    explicit SidebarWavePainter(QQuickItem *parent = nullptr);

    double phase() const { return m_phase; }
    void setPhase(double phase);
    double amplitude() const { return m_amplitude; }
    void setAmplitude(double amplitude);

    static void paint(QPainter &painter, const QSizeF &size, double phase, double amplitude);

Q_SIGNALS:
    void phaseChanged();
    void amplitudeChanged();

protected:
    void paintContent(QPainter &painter, const QSizeF &size) override { paint(painter, size, m_phase, m_amplitude); }

private:
    double m_phase = 0.0;
    double m_amplitude = 1.0;
};
